/*
 * One process-wide guarded pointer to the last loaded result window, and access to its
 * interpretation box by object name.
 */
#include "src/results/CurrentResultWindow.h"

#include <QPointer>
#include <QTextEdit>

namespace results {

namespace {

QPointer<QWidget>& current() {
    // A QPointer becomes null by itself once the window is destroyed.
    static QPointer<QWidget> window;
    return window;
}

} // namespace

void setCurrentResultWindow(QWidget* window) {
    current() = window;
}

QWidget* currentResultWindow() {
    return current();
}

QTextEdit* currentInterpretation() {
    QWidget* window = current();
    return window ? window->findChild<QTextEdit*>("rtfInterpretation") : nullptr;
}

bool appendToCurrentInterpretation(const QString& text) {
    QTextEdit* box = currentInterpretation();
    if (!box)
        return false;
    // Rewrites the whole plain text with TEXT added at the end, rather than inserting at the
    // cursor.
    box->setPlainText(box->toPlainText() + text + "\r\n");
    return true;
}

} // namespace results
