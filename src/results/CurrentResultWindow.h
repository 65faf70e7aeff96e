#pragma once

class QString;
class QTextEdit;
class QWidget;

namespace results {

// The result window loaded last (result entry or result viewing), which the
// template, films-used and versions windows act on. A guarded reference: once
// that window has closed there is none, and those windows behave as without
// one.
void setCurrentResultWindow(QWidget* window);
QWidget* currentResultWindow();

// The interpretation box ("rtfInterpretation") of the current result window;
// null when there is no current result window.
QTextEdit* currentInterpretation();

// Appends TEXT and a line break (carriage return, line feed) to the plain
// text of the current result window's interpretation; false, and nothing
// done, without a current result window.
bool appendToCurrentInterpretation(const QString& text);

} // namespace results
