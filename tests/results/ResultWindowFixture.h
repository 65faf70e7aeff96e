/*
 * Sets up a result-window test. It loads SQL rows into a test database, wires a session to fake
 * doctor and patient searches, then opens a window of a chosen kind on one request.
 * OpenResultWindow loads the database first and builds the Desk next, which installs its fakes
 * into the current session. Only then does it open the request, so the window's lookups go through
 * the fakes. Two helpers pick sent commands by prefix and find a findings checkbox by number.
 */
#pragma once

#include "src/data/SessionValues.h"
#include "src/results/CurrentResultWindow.h"
#include "src/results/InterpretationBox.h"
#include "src/ui/MsgBox.h"
#include "tests/support/FakeComponents.h"
#include "tests/support/ResultText.h"
#include "tests/support/SessionFixture.h"
#include "tests/support/WindowParts.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

namespace resultwindows {

// Doctors; two exams (MM05 of the section "H" whose results carry file
// numbers); a walk-in with a waiting request R1 and a second one with R3;
// an inpatient's waiting request R2 (the patient search finds the
// admission); R4 read already, with its result.
inline const char* const kFixture =
    "INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
    "('D001', 'REYES', 'JOSE');\n"
    "INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
    "('R01', 'CRUZ', 'MARIA');\n"
    "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID, SectionID) "
    "VALUES ('MM01', 'MAMMOGRAM BILATERAL', 'MM', 'M');\n"
    "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID, SectionID) "
    "VALUES ('MM05', 'BREAST ULTRASOUND', 'MM', 'H');\n"
    "INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName, MiddleName, "
    "HouseStreet, Barangay, BirthDate, CivilStatus, Age, Sex) VALUES ('T0001', 'SANTOS', 'ANA', "
    "'CRUZ', '12 RIZAL ST', 'SAN ROQUE', '1970-05-04 00:00:00', '2', 56, 'F');\n"
    "INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName, MiddleName) VALUES "
    "('T0002', 'DELA PAZ', 'LUZ', 'MORA');\n"
    "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, "
    "DoctorID, PatientType, ChargeType, RequestDate, Status) VALUES ('R1', 'T0001', 'T0001', "
    "'C100E', 'MM01', 1500, 'D001', 'O', 'D', '2026-03-01 09:05:00', 'N');\n"
    "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, "
    "DoctorID, PatientType, ChargeType, RequestDate, Status) VALUES ('R2', '2600001', 'H2', "
    "'C101E', 'MM05', 1500, 'D001', 'I', 'D', '2026-03-02 15:40:00', 'N');\n"
    "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, "
    "DoctorID, PatientType, ChargeType, RequestDate, Status) VALUES ('R3', 'T0002', 'T0002', "
    "'C102E', 'MM01', 1500, NULL, 'O', 'D', '2026-03-03 08:00:00', 'N');\n"
    "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, "
    "DoctorID, PatientType, ChargeType, RequestDate, Status) VALUES ('R4', 'T0001', 'T0001', "
    "'C099E', 'MM01', 1500, 'D001', 'O', 'D', '2026-02-01 10:00:00', 'Z');\n"
    "INSERT INTO RADIOLOGY.tbMammoResult (RequestNum, IdNum, HospNum, ItemID, ResultDate, "
    "DoctorID, RadiologistID, CoRadiologistID, Interpretation, DensityCode, FindingsCode, birad, "
    "UserID) VALUES ('R4', 'T0001', 'T0001', 'MM01', '2026-02-02 11:30:00', 'D001', 'R01', "
    "'R02', 'Benign calcifications.', '', '2', 'B3', 'E001')";

// The session, the code search's doctors and the admission of R2.
struct Desk {
    // Members are built in declaration order, so the session fixture exists on the loaded database
    // before the fakes are filled in the body.
    explicit Desk(const testsupport::TestDatabase& db)
        : session(db) {
        // R02 has no tbCoDoctor row in kFixture but is named as R4's co-radiologist, so only the
        // fake code search can resolve it.
        for (const data::DoctorInfo& d : {data::DoctorInfo{"D001", "REYES", "JOSE", ""},
                                          data::DoctorInfo{"R01", "CRUZ", "MARIA", ""},
                                          data::DoctorInfo{"R02", "LIM", "ROSA", ""}})
            codes.addDoctor(d);
        // Id number 2600001 and hospital number H2 match request R2's IdNum and HospNum, so the
        // patient search finds this admission for the inpatient request.
        data::AdmissionInfo admitted;
        admitted.Idnumber = "2600001";
        admitted.HospitalNumber = "H2";
        admitted.AdmissionDate = QDateTime(QDate(2026, 3, 1), QTime(8, 0));
        admitted.Room.Room = "301-A";
        admitted.Patient.LastName = "GARCIA";
        admitted.Patient.FirstName = "NORA";
        admitted.Patient.MiddleName = "LIM";
        admitted.Patient.Sex = "F";
        admitted.Patient.CivilStatus = "3";
        admitted.Patient.Age = "61";
        admitted.Patient.Address = {"", "BAGUMBAYAN", "TAGUIG", "METRO MANILA"};
        patients.admissions.insert("2600001", admitted);
        // The session keeps raw pointers to this Desk's members, so the Desk must outlive any
        // window that searches through the session.
        data::currentSession().codeSearch = &codes;
        data::currentSession().patientSearch = &patients;
        // Clears the current result window before any window is opened on this desk.
        results::setCurrentResultWindow(nullptr);
    }

    testsupport::SessionFixture session;
    testsupport::FakeCodeSearch codes;
    testsupport::FakePatientSearch patients;
    ui::MsgBoxRecorder messages;
};

// The commands sent whose text begins with one of PREFIXES.
inline QStringList sent(const testsupport::SessionFixture& session, const QStringList& prefixes) {
    // Keeps the order in which commands were sent; the comparison ignores case, so the prefix
    // "insert" matches "INSERT INTO".
    QStringList out;
    for (const QString& command : session.commands())
        for (const QString& prefix : prefixes)
            if (command.startsWith(prefix, Qt::CaseInsensitive)) {
                out << command;
                // Stops after the first matching prefix, so a command that matches several
                // prefixes is listed once.
                break;
            }
    return out;
}

// A result window of kind WINDOW open on REQUEST over the fixture (and
// MORE statements), with its desk.
template <typename Window> struct OpenResultWindow {
    explicit OpenResultWindow(const QString& request, const QString& more = QString()) {
        // The last statement in kFixture has no terminator, so extra statements are joined with
        // ";\n"; an empty MORE loads the fixture alone.
        db.load(more.isEmpty() ? QString(kFixture) : QString(kFixture) + ";\n" + more);
        // Built after the load and before openRequest, so the fake searches are installed when the
        // window reads the request.
        desk = std::make_unique<Desk>(db);
        window.openRequest(request);
        window.show();
    }

    testsupport::TestDatabase db;
    // Declared after db and before window, so on destruction the window goes first, then the
    // desk's fakes, then the database.
    std::unique_ptr<Desk> desk;
    Window window;
};

using testsupport::part;

inline QCheckBox* category(QWidget& window, int c) {
    // For c = 2 this looks up the checkbox named "chkFindings2".
    return part<QCheckBox>(window, qPrintable(QString("chkFindings%1").arg(c)));
}

} // namespace resultwindows
