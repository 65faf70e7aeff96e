#pragma once

#include <QColor>
#include <QDialog>
#include <QHash>

class QDateEdit;
class QTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;

namespace controls {
class FlexGrid;
}

namespace tracking {

// "Requests Status": every exam line the section was asked for in a range of
// days, coloured by its state, with the selected patient's particulars; it
// reprints a line's request form and charge slip and records when its exam
// was performed. It changes no other data.
class frmRequestStatus final : public QDialog {
    Q_OBJECT

public:
    // The grid's columns of a line, as the board's procedure returns them.
    enum Column {
        HospNum = 1,
        IdNum = 2,
        PatientName = 3,
        ItemID = 4,
        Description = 5,
        TransDate = 6,
        Status = 7,
        Room = 8,
        DoctorID = 9,
        BirthDate = 10,
        Age = 11,
        Sex = 12,
        SlipReference = 13,
        RequestNum = 14,
    };

    // The state a status letter stands for, and its colours.
    struct StatusColors {
        QColor text;
        QColor background;
    };
    // A letter compared after trimming spaces, case-sensitively; other
    // letters keep the default colours (invalid ones).
    static StatusColors colorsOf(const QString& statusLetter);

    // Where the date and time panel is saved: the mammography section's
    // department number.
    static constexpr const char* kDepartment = "4";

    explicit frmRequestStatus(QWidget* parent = nullptr);

    // The call that loads the list for the dates and search text on screen.
    QString listCommand() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildDateBar();
    QWidget* buildParticulars();
    QWidget* buildLegend();
    QFrame* buildTimePanel();
    void applyLayout();
    void loadList();
    void setDates(int daysBeforeToday);
    QString cell(int row, Column column) const;
    bool isCancelled(int row) const;
    bool isCashBasis(int row) const;
    void showParticulars(int row);
    void showDoctor(const QString& code);
    void pressOnList(Qt::MouseButton button, const QPoint& globalPos, int row);
    void printRequestForm();
    void printChargeSlip(int row);
    void openTimePanel();
    void saveTime();

    QLineEdit* txtSearch;
    QDateEdit* dtpFrom;
    QDateEdit* dtpTo;
    QPushButton* cmdToday;
    QPushButton* cmdYesterday;
    QPushButton* cmdSearch;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;
    controls::FlexGrid* grdList;
    QLabel* lblLimit;
    QList<QLabel*> m_particulars; // in the order of kParticulars
    QMenu* mnuOptions;
    QAction* mnuRequestForm;
    QAction* mnuChargeSlip;
    QAction* mnuTimePerformed;
    QFrame* fraTime;
    QDateEdit* dtpDone;
    QTimeEdit* tmeDone;
    QPushButton* cmdSaveTime;
    QPushButton* cmdCancelTime;
    QHash<int, int> m_widest; // twips, by column
    int m_timeRow = -1;       // the line the date and time panel is open for
    bool m_shown = false;
};

} // namespace tracking
