#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace controls {
class FlexGrid;
}

namespace results {

// "Previous Versions": the versions of a result, oldest first. A click shows
// a version's text; a double click appends it to the interpretation of the
// current result window and closes.
class frmPrevious final : public QDialog {
    Q_OBJECT

public:
    frmPrevious(const QString& requestNum, QWidget* parent = nullptr);

private:
    void fillList();
    QString versionText(int row) const;

    QString m_requestNum;
    controls::FlexGrid* m_list;
    QPlainTextEdit* m_text;
};

} // namespace results
