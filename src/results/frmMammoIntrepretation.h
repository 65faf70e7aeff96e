#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QGroupBox;

namespace controls {
class FlexGrid;
}

namespace results {

// "Mammo Interpretation": the interpretation templates, found by typing,
// added, modified and deleted, and inserted into the interpretation of the
// current result window (a double click or Enter on one). Run modally, from
// "Coded" in the result windows and "Build Interpretation" in the main
// window.
class frmMammoIntrepretation final : public QDialog {
    Q_OBJECT

public:
    explicit frmMammoIntrepretation(QWidget* parent = nullptr);

    // Its two heights, in twips: with the editing frame, and without.
    static constexpr int kExpandedTwips = 9705;
    static constexpr int kCollapsedTwips = 4365;
    bool isExpanded() const { return m_expanded; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillList(const QString& searchText);
    void insertCurrent();
    void add();
    void modify();
    void save();
    void remove();
    void setExpanded(bool expanded);
    QString currentCell(int col) const;

    QLineEdit* m_search;
    controls::FlexGrid* m_list;
    QGroupBox* m_editFrame;
    QLineEdit* m_description;
    QPlainTextEdit* m_interpretation;
    QLabel* m_code;
    QPushButton* m_hide;
    bool m_expanded = true;
    bool m_opened = false;
};

} // namespace results
