#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace controls {
class FlexGrid;
}

namespace films {

class ColumnEditor;

// "Films Used Editing": how many films the request of the current result
// window used, and which radiologic technologist performed the exam. Run
// modally from "Films Used" in the result windows; it reads the request from
// the current result window when it opens. Without one (none was loaded, or
// it has closed) it says so and closes, sending nothing.
class frmFilmsUsedEntry final : public QDialog {
    Q_OBJECT

public:
    explicit frmFilmsUsedEntry(QWidget* parent = nullptr);

    // The message shown when there is no result window to act on.
    static const QString kNoResultWindow;
    // The message shown when the count of films is no count.
    static const QString kCountOutOfRange;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool readResultWindow();
    void load();
    void layOutList();
    void fillFilmSizes();
    void loadStoredFilms();
    void loadTechnologist();
    void searchTechnologist();
    void save();
    void closeWithoutResultWindow();

    QLineEdit* m_admission;
    QLineEdit* m_chargeSlip;
    QLineEdit* m_hospitalNumber;
    QLineEdit* m_request;
    controls::FlexGrid* m_films;
    ColumnEditor* m_countEditor;
    QLineEdit* m_techCode;
    QLabel* m_techName;
    bool m_opened = false;
};

} // namespace films
