#pragma once

#include "src/results/Categories.h"

#include <QDateTime>
#include <QDialog>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace controls {
struct PatientBoxes;
}

namespace data {
class Connection;
class Recordset;
} // namespace data

namespace results {

class InterpretationBox;

// What result entry and result viewing share: the patient's particulars,
// the exam and its doctors, the interpretation with its date, the
// assessment categories and the breast density on their tabs, the buttons,
// the properties the films-used and template windows read, and the rules
// that do not depend on which of the two it is.
class ResultWindow : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString strRequestnumber READ strRequestnumber)
    Q_PROPERTY(QString strHospitalNumber READ strHospitalNumber)
    Q_PROPERTY(QString strAddmission READ strAddmission)
    Q_PROPERTY(QString strCharSlip READ strCharSlip)

public:
    QString strRequestnumber() const { return m_requestNum; }
    QString strHospitalNumber() const { return m_shownHospNum; }
    QString strAddmission() const { return m_shownIdNum; }
    QString strCharSlip() const { return m_slip; }

    // Loads the request into the window, emptied first: the window never
    // shows one request's data under another's number.
    void openRequest(const QString& requestNum);

    // The windows the result windows open but do not own (films), installed
    // by the program at start-up; without one the button does nothing.
    using Opener = std::function<void(QWidget* parent, const QString& requestNum)>;
    static void setFilmsUsedOpener(Opener opener);
    static void setFilmsReleasedOpener(Opener opener);

    enum Doctor { Attending, Radiologist, CoRadiologist };

protected:
    struct Design {
        QString caption;
        QString saveAndPrintCaption;
        bool viewing = false; // result viewing: its own boxes and buttons
    };
    ResultWindow(const Design& design, QWidget* parent);

    // ---- what each window does ----------------------------------------
    virtual void load() = 0;
    virtual void save(bool print) = 0;
    virtual void firstActivation() {}
    // Back to the state of a new window, before a request is loaded.
    void resetState();

    // ---- shared rules -------------------------------------------------
    // The ticked category with the lowest number; -1 when none is ticked.
    int tickedCategory() const;
    std::array<bool, kCategories> tickedCategories() const;
    int selectedDensity() const; // 1 to 4; 0 when none
    QString birad() const { return biradCode(tickedCategory()); }
    QString resultDateText() const;     // "mm/dd/yyyy hh:mm:ss", 24-hour clock
    QString interpretationText() const; // with back-quotes for apostrophes
    // A category must be ticked: otherwise the message, and the findings tab.
    bool checkFindings();
    // The doctor's code must be filled: otherwise MESSAGE and the focus there.
    bool checkDoctor(Doctor doctor, const QString& message, int style, const QString& title = {});
    void setIncludeFindings(bool on);
    void setIncludeDensity(bool on);
    void tickCategory(int category);
    void selectDensity(int option);
    void setDoctor(Doctor doctor, const QString& code, const QString& name);
    void keepShownNumbers(); // the hospital and admission numbers as shown
    controls::PatientBoxes patientBoxes() const;
    // The request date as the window shows it: "mm/dd/yyyy hh:mmAM".
    void showRequestDate(const QDateTime& requested);
    // The command that keeps the result's next version.
    QString historyCommand(const QString& historyName, const QString& interpretation,
                           const QString& code, const QString& resultDate) const;

    static data::Connection& connection();
    static data::Recordset openClientSide(const QString& command);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    struct DoctorRow {
        QLineEdit* code;
        QPushButton* browse;
        QLineEdit* name;
    };

    QString m_requestNum;
    QString m_slip;
    QString m_itemId;

    QLineEdit* txtSname;
    QLineEdit* txtFname;
    QLineEdit* txtMname;
    QComboBox* cmbCivilStatus;
    QComboBox* cmbSex;
    QLineEdit* txtBirth;
    QLineEdit* txtAge;
    QLineEdit* txtAddress;
    QLineEdit* txtXrayNo;
    QPushButton* cmdNewFileNo;
    QPushButton* cmdOk;
    QLineEdit* txtAdmNo;
    QLineEdit* txtHospNo;
    QLineEdit* txtRoomNo;
    QLineEdit* txtAdmDate;
    QLineEdit* txtExam;
    std::array<DoctorRow, 3> m_doctors{};
    QTabWidget* sstInterpretation;
    QDateTimeEdit* dtpResultDate;
    QLineEdit* txtRequestDate;
    InterpretationBox* rtfInterpretation;
    std::array<QCheckBox*, kCategories> chkFindings{};
    QCheckBox* chkIncludeFindings;
    std::array<QRadioButton*, kDensityOptions + 1> optDensity{}; // 0 is never shown
    QCheckBox* chkIncludeDensity;
    QPushButton* cmdCoded;
    QPushButton* cmdFilmsUsed;
    QPushButton* cmdVersions = nullptr;
    QPushButton* cmdFilmsReleased = nullptr;
    QPushButton* cmdSave;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;

    enum Tab { InterpretationTab = 0, FindingsTab = 1, DensityTab = 2 };

private:
    QWidget* buildParticulars();
    QWidget* buildExam();
    QWidget* buildTabs();
    QWidget* buildButtons();
    void addDoctorRow(QGridLayout* grid, int row, Doctor doctor, const QString& caption,
                      const char* name);
    void lookUpDoctor(Doctor doctor, bool fromButtonOrKey);
    void categoryClicked(int category);
    void openTemplates();
    void openWith(const Opener& opener);

    Design m_design;
    QString m_shownHospNum;
    QString m_shownIdNum;
    QButtonGroup* m_density = nullptr;
    bool m_activated = false;
    bool m_placing = false;
};

} // namespace results
