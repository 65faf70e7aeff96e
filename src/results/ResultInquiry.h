#pragma once

#include <QString>

#include <optional>

class QLabel;
class QWidget;

namespace results {

// "Result &Inquiry": the patients who have results (frmResultMaster), then
// the chosen patient's results file (frmResultsFile). The request number of
// the exam chosen there; nothing when either list is closed without a
// choice.
std::optional<QString> chooseResult(QWidget* parent);

// A patient as the result master list hands it over: "LAST, FIRST MIDDLE",
// without the blanks an empty middle name leaves at the end.
QString recordName(const QString& last, const QString& first, const QString& middle);

// The look both lists of the inquiry share: TEXT white on a blue band, to
// the right, across the top of the window.
void makeTitleBand(QLabel& band, const QString& text);

} // namespace results
