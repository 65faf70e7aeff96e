/*
 * Implements the session, code-search and patient-search component interfaces for tests and
 * registers them with data::ComponentFactory under the program's class identifiers. The session
 * component runs commands on a test database through a RecordingSession, so a test can read back
 * what was sent. It reports a connection only once ShowMain has applied loginSucceeds. The search
 * components answer only from maps the test fills, log each lookup, and keep the last record found
 * for their accessors. FakeComponents installs the factories when built and removes them when
 * destroyed; the factories hold it and the database by reference, so both must outlive any
 * creation.
 */
#pragma once

#include "src/data/Connection.h"
#include "src/data/RecordingSession.h"
#include "src/data/SharedComponents.h"
#include "tests/support/TestDatabase.h"

#include <QMap>
#include <QSet>

#include <functional>

namespace testsupport {

// Stand-ins for the hospital system's components: a session component that
// "logs in" at once over a test database, and search components that find
// nothing. Tests register them under the real class identifiers.
class FakeSessionComponent final : public data::ICurrentUser {
public:
    // The recorder pointer is taken before the unique_ptr is moved into the Connection, because
    // after the move `recording` is empty. Ownership passes to the Connection, and m_recorder is
    // only a borrowed view of it.
    explicit FakeSessionComponent(const TestDatabase& db) {
        auto recording = std::make_unique<data::RecordingSession>(db.open());
        m_recorder = recording.get();
        m_connection = std::make_unique<data::Connection>(std::move(recording));
    }

    // Read only when ShowMain runs, which copies it into m_connected. Changing it afterwards
    // leaves Connected() as it was until ShowMain runs again.
    bool loginSucceeds = true;
    QSet<QString> rights;
    QString deptCode;
    bool shownMain = false;

    void setPasswordDeptCode(const QString& code) override { deptCode = code; }
    void sethwndParentForm(QWidget*) override {}
    void ShowMain() override {
        shownMain = true;
        m_connected = loginSucceeds;
    }
    bool Connected() const override { return m_connected; }
    data::Connection& SQLConnection() override { return *m_connection; }
    bool HAVE_RIGHTS(const QString& code) override { return rights.contains(code); }
    QString ServerName() const override { return "test"; }
    QString UserID() const override { return "test"; }
    QString ServerPassword() const override { return {}; }
    QString EmployeeCode() const override { return "10031"; }
    QString EmployeeName() const override { return "REYES, ANA"; }

    const QStringList& commands() const { return m_recorder->commands(); }
    void clearCommands() { m_recorder->clear(); }

private:
    std::unique_ptr<data::Connection> m_connection;
    data::RecordingSession* m_recorder = nullptr;
    bool m_connected = false;
};

class FakeCodeSearch final : public data::ICodeSearch {
public:
    void setMTS_Server(const QString&) override {}
    void setSearchMode(bool on) override { searchMode = on; }
    void Initialize_Classes() override {}
    void setConnection(data::Connection* c) override { connection = c; }
    void setOtherSectionID(const QString& section) override { otherSectionID = section; }
    // Finds the text among the records given for the kind; an empty text
    // "picks" `pickedOnEmpty` when it is set. `onSearch` runs first and may
    // throw, as the real component does when it holds no record.
    bool SearchListing(QString& text, int kind) override {
        // Every call is logged first, even one that finds nothing or where onSearch throws, so
        // `searches` holds the text as passed in, before any substitution.
        searches << qMakePair(text, kind);
        if (onSearch)
            onSearch(text, kind);
        QString code = text;
        // An empty text is swapped for the kind's entry in pickedOnEmpty. For example, with
        // pickedOnEmpty[Doctor] = "D1" and "D1" among the doctors, SearchListing("", Doctor) finds
        // that doctor and writes "D1" back into text. Without an entry the empty string itself is
        // looked up as a code.
        if (code.isEmpty() && pickedOnEmpty.contains(kind))
            code = pickedOnEmpty.value(kind);
        switch (kind) {
        case Doctor:
            if (!doctors.contains(code))
                return false;
            // A failed search returns before this, so the accessors keep the last record found, or
            // a default-constructed one if none was found yet.
            m_doctor = doctors.value(code);
            break;
        case OtherRevenue:
            if (!items.contains(code))
                return false;
            m_item = items.value(code);
            break;
        case Address:
            if (!addresses.contains(code))
                return false;
            m_address = addresses.value(code);
            break;
        default:
            return false;
        }
        // The text is written back only on success; on failure the caller's text stays as passed
        // in.
        text = code;
        return true;
    }
    const data::DoctorInfo& DoctorRecord() const override { return m_doctor; }
    const data::OtherRevenueInfo& OtherRevenueRecord() const override { return m_item; }
    const data::AddressInfo& AddressRecord() const override { return m_address; }
    // Finds the number among `fileNumbers`, as the registered file numbers.
    bool FileNumFound(const QString& number) override {
        fileNumbersLookedUp << number;
        if (!fileNumbers.contains(number))
            return false;
        m_file = fileNumbers.value(number);
        return true;
    }
    const data::FileNumInfo& FileNum() const override { return m_file; }

    // Keyed by ResultCode, the code SearchListing matches; adding a second record with the same
    // code replaces the first.
    void addDoctor(const data::DoctorInfo& d) { doctors.insert(d.ResultCode, d); }
    void addItem(const data::OtherRevenueInfo& i) { items.insert(i.ResultCode, i); }
    void addAddress(const data::AddressInfo& a) { addresses.insert(a.ResultCode, a); }

    data::Connection* connection = nullptr;
    bool searchMode = false;
    QString otherSectionID;
    QMap<QString, data::DoctorInfo> doctors;
    QMap<QString, data::OtherRevenueInfo> items;
    QMap<QString, data::AddressInfo> addresses;
    QMap<int, QString> pickedOnEmpty;
    QMap<QString, data::FileNumInfo> fileNumbers;
    QStringList fileNumbersLookedUp;
    std::function<void(const QString& text, int kind)> onSearch;
    QList<QPair<QString, int>> searches;

private:
    data::DoctorInfo m_doctor;
    data::OtherRevenueInfo m_item;
    data::AddressInfo m_address;
    data::FileNumInfo m_file;
};

class FakePatientSearch final : public data::IPatientSearch {
public:
    bool accepts = true;
    // Admissions found by the exact text searched; patients by hospital number.
    QMap<QString, data::AdmissionInfo> admissions;
    QMap<QString, data::PatientInfo> patients;
    QStringList searched;

    bool InitConnection(data::Connection&, const QString&) override { return accepts; }
    bool ValidateAdmission(const QString& text, const std::optional<QString>&) override {
        searched << text;
        if (!admissions.contains(text))
            return false;
        m_admission = admissions.value(text);
        return true;
    }
    const data::AdmissionInfo& Admission() const override { return m_admission; }
    // Unlike ValidateAdmission, these lookups are not logged, and a miss leaves the previously
    // loaded patient in place.
    bool LoadPatient(const QString& hospNum) override {
        if (!patients.contains(hospNum))
            return false;
        m_patient = patients.value(hospNum);
        return true;
    }
    QString PatientMasterAge() const override { return m_patient.Age; }
    QString PatientMasterSex() const override { return m_patient.Sex; }
    data::PatientInfo PatientMaster() const override { return m_patient; }

private:
    data::AdmissionInfo m_admission;
    data::PatientInfo m_patient;
};

// Registers the three stand-ins; the session component is made over `db`
// and configured by `setUp` before the window uses it.
class FakeComponents {
public:
    explicit FakeComponents(const TestDatabase& db) {
        data::ComponentFactory::registerClass(data::kSessionClassId, [this, &db] {
            auto made = std::make_unique<FakeSessionComponent>(db);
            // `session` follows the latest session component made. Ownership goes to the factory's
            // caller, so the pointer is usable only while that component lives.
            session = made.get();
            // configureSession runs before the component is handed out, so a test must set it
            // before the window asks the factory for a session.
            if (configureSession)
                configureSession(*made);
            return made;
        });
        // Code-search components start with empty maps and FakeComponents keeps no pointer to
        // them, so unless their caller fills them, their searches and file-number lookups return
        // false.
        data::ComponentFactory::registerClass(data::kCodeSearchClassId,
                                              [] { return std::make_unique<FakeCodeSearch>(); });
        data::ComponentFactory::registerClass(data::kPatientSearchClassId, [this] {
            auto made = std::make_unique<FakePatientSearch>();
            made->accepts = patientComponentAccepts;
            return made;
        });
    }
    // All three identifiers are removed, so the factory no longer calls lambdas that hold this
    // object after it is gone.
    ~FakeComponents() {
        for (const char* id :
             {data::kSessionClassId, data::kCodeSearchClassId, data::kPatientSearchClassId})
            data::ComponentFactory::unregisterClass(id);
    }

    // Applied to each session component as it is made; left empty, the component keeps its
    // defaults: login succeeds and no rights are granted.
    std::function<void(FakeSessionComponent&)> configureSession;
    bool patientComponentAccepts = true;
    FakeSessionComponent* session = nullptr;
};

} // namespace testsupport
