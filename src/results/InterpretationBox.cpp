/*
 * A plain-text edit that turns apostrophes into back-quotes whether typed or pasted, and that the
 * current-result-window helpers find by its object name.
 */
#include "src/results/InterpretationBox.h"

#include <QKeyEvent>
#include <QMimeData>

namespace results {

InterpretationBox::InterpretationBox(QWidget* parent)
    : QTextEdit(parent) {
    setObjectName("rtfInterpretation");
    setAcceptRichText(false);
    // Tab moves the focus on rather than inserting a tab.
    setTabChangesFocus(true);
}

QString InterpretationBox::withBackQuotes(QString text) {
    return text.replace('\'', '`');
}

void InterpretationBox::keyPressEvent(QKeyEvent* event) {
    if (event->text() == "'") {
        insertPlainText("`");
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void InterpretationBox::insertFromMimeData(const QMimeData* source) {
    // Dropped or pasted data without text, such as an image, is ignored.
    if (source->hasText())
        insertPlainText(withBackQuotes(source->text()));
}

} // namespace results
