#pragma once

#include <QTextEdit>

namespace results {

// The interpretation of a result. An apostrophe never reaches it: one typed
// or pasted becomes a back-quote ("`"), the form in which the section's
// results have always been stored.
class InterpretationBox final : public QTextEdit {
    Q_OBJECT

public:
    explicit InterpretationBox(QWidget* parent = nullptr);

    // TEXT with every apostrophe turned into a back-quote.
    static QString withBackQuotes(QString text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace results
