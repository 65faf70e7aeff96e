#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace reportengine {

// Writes a file whole or not at all: `write` fills a temporary file beside
// it, which takes the file's name only once everything is written. When
// anything fails (the folder, the disk, `write` itself) the file is as it
// was, no part of the new one is left, and a ReportError names the file and
// the reason ("The file /x/y.csv cannot be written: No space left on device.").
void writeWholeFile(const QString& path, const std::function<void(QIODevice&)>& write);

} // namespace reportengine
