/*
 * Writes a file through QSaveFile and turns each failure (opening, an error left on the device by
 * the callback, committing) into a ReportError that names the native path and the reason.
 */
#include "reportengine/WholeFile.h"

#include "reportengine/ReportError.h"

#include <QDir>
#include <QSaveFile>

namespace reportengine {

namespace {

// Drops one trailing period so the message ends with exactly one.
[[noreturn]] void cannotWrite(const QString& path, QString reason) {
    if (reason.endsWith('.'))
        reason.chop(1);
    throw ReportError("The file " + QDir::toNativeSeparators(path) +
                      " cannot be written: " + reason + ".");
}

} // namespace

void writeWholeFile(const QString& path, const std::function<void(QIODevice&)>& write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(path, file.errorString());
    write(file); // what it throws leaves the file unwritten (QSaveFile discards it)
    // The callback returns nothing, so a failed write is found from the device's error state and
    // reported with its own reason.
    if (file.error() != QFileDevice::NoError)
        cannotWrite(path, file.errorString());
    if (!file.commit())
        cannotWrite(path, file.errorString());
}

} // namespace reportengine
