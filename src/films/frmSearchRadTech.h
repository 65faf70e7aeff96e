#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class FlexGrid;
}

namespace films {

// "Search Radiographer": the section's radiologic technologists found by the
// start of their code or last name. Set SearchText, exec(); on "&Select" (or
// a double click on a row) Valid() is true and Code() and Name() hold the
// chosen technologist. "&Close" leaves Valid() false.
class frmSearchRadTech final : public QDialog {
    Q_OBJECT

public:
    explicit frmSearchRadTech(QWidget* parent = nullptr);

    void setSearchText(const QString& text);

    bool Valid() const { return m_valid; }
    QString Code() const { return m_code; }
    QString Name() const { return m_name; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void search();
    void select();

    QLineEdit* m_search;
    controls::FlexGrid* m_list;
    QLabel* m_count;
    QPushButton* m_select;
    bool m_opened = false;
    bool m_valid = false;
    QString m_code;
    QString m_name;
};

} // namespace films
