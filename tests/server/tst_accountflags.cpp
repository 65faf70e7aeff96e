/*
 * Checks that the HasBilledAdmission, HasBilledVisit and HasOutpatientVisit columns of
 * PATIENT_DATA.tbMaster match the admissions and visits left for each patient after inserts,
 * updates and deletes. Each data row gives SQL to load into a fresh test database that holds two
 * patients, H1 and H2, and the flags expected for each as three comma-joined values. The changes
 * are loaded before the Backend is opened, and the Backend is only used to read the flags back.
 */
#include "server/Backend.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

// The billed-patient and visit lists by name walk only the patients flagged
// as having a billed account or a visit. The flags must follow every change
// of admissions and visits, whoever makes it, or a patient drops out of the
// lists.

class tst_AccountFlags : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }
    void flagsFollowTheAccounts_data();
    void flagsFollowTheAccounts();
};

void tst_AccountFlags::flagsFollowTheAccounts_data() {
    // One or more statements joined by ";\n", or an empty string for no change, which the test
    // then does not load.
    QTest::addColumn<QString>("changes");
    // "billed admission,billed visit,visit" of the patients H1 and H2 after
    // the changes.
    QTest::addColumn<QString>("h1");
    QTest::addColumn<QString>("h2");

    // The templates take the account ID, the hospital number and the billing date; %3 goes in
    // unquoted, so it can be NULL or the already quoted date held in billed.
    const QString admission = "INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, "
                              "AdmissionDate, BillingDate) VALUES ('%1', '%2', "
                              "'2026-01-05 08:00:00', %3)";
    const QString visit = "INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, AdmDate, "
                          "BillingDate) VALUES ('%1', '%2', '2026-01-05 08:00:00', %3)";
    const QString billed = "'2026-01-09 10:00:00'";

    QTest::newRow("no account") << QString() << "0,0,0"
                                << "0,0,0";
    QTest::newRow("an admission not billed") << admission.arg("A1", "H1", "NULL") << "0,0,0"
                                             << "0,0,0";
    QTest::newRow("a billed admission") << admission.arg("A1", "H1", billed) << "1,0,0"
                                        << "0,0,0";
    QTest::newRow("a visit not billed") << visit.arg("V1", "H1", "NULL") << "0,0,1"
                                        << "0,0,0";
    // A billed visit sets both visit flags, "0,1,1", and a visit not billed still sets the last
    // one, while a billed admission sets only the first.
    QTest::newRow("a billed visit") << visit.arg("V1", "H1", billed) << "0,1,1"
                                    << "0,0,0";
    QTest::newRow("billed later") << admission.arg("A1", "H1", "NULL") + ";\n" +
                                         "UPDATE PATIENT_DATA.tbPatient SET BillingDate = " +
                                         billed + " WHERE IDNum = 'A1'"
                                  << "1,0,0"
                                  << "0,0,0";
    QTest::newRow("billing taken back")
        << visit.arg("V1", "H1", billed) + ";\n" +
               "UPDATE PATIENT_DATA.tbOutPatient SET BillingDate = NULL WHERE IDNum = 'V1'"
        << "0,0,1"
        << "0,0,0";
    QTest::newRow("the only billed account deleted")
        << admission.arg("A1", "H1", billed) + ";\n" +
               "DELETE FROM PATIENT_DATA.tbPatient WHERE IDNum = 'A1'"
        << "0,0,0"
        << "0,0,0";
    // H1 must keep the visit flags from V1 after A1 is deleted, so clearing every flag on any
    // delete would fail this row.
    QTest::newRow("one of two billed accounts deleted")
        << admission.arg("A1", "H1", billed) + ";\n" + visit.arg("V1", "H1", billed) + ";\n" +
               "DELETE FROM PATIENT_DATA.tbPatient WHERE IDNum = 'A1'"
        << "0,1,1"
        << "0,0,0";
    // The move clears H1's flags and sets H2's, so both the old and the new HospNum of the visit
    // have to be looked at.
    QTest::newRow("a visit moved to another patient")
        << visit.arg("V1", "H1", billed) + ";\n" +
               "UPDATE PATIENT_DATA.tbOutPatient SET HospNum = 'H2' WHERE IDNum = 'V1'"
        << "0,0,0"
        << "0,1,1";
    QTest::newRow("another patient's accounts")
        << admission.arg("A1", "H2", billed) + ";\n" + visit.arg("V1", "H1", "NULL") << "0,0,1"
        << "1,0,0";
}

void tst_AccountFlags::flagsFollowTheAccounts() {
    QFETCH(QString, changes);
    QFETCH(QString, h1);
    QFETCH(QString, h2);
    testsupport::TestDatabase db;
    // Both master rows exist before the changes, so every account in the changes refers to a known
    // patient.
    db.load("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName) VALUES ('H1', 'SANTOS');\n"
            "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName) VALUES ('H2', 'REYES')");
    if (!changes.isEmpty())
        db.load(changes);
    auto backend = server::Backend::open(db.target(), server::Backend::Mode::OpenExisting);
    const auto flags = [&backend](const QString& hospNum) {
        const server::Result r =
            backend->query("SELECT HasBilledAdmission, HasBilledVisit, HasOutpatientVisit FROM "
                           "PATIENT_DATA.tbMaster WHERE HospNum = :h",
                           {{"h", hospNum}});
        // A missing patient gives an empty row, and so the text ",," that fails the comparison.
        const server::Row row = r.rows.value(0);
        // Each flag is turned to text and joined with commas, so the values 1, 0 and 0 become
        // "1,0,0" to compare with h1 or h2.
        return row.value(0).toString() + "," + row.value(1).toString() + "," +
               row.value(2).toString();
    };
    QCOMPARE(flags("H1"), h1);
    QCOMPARE(flags("H2"), h2);
}

QTEST_GUILESS_MAIN(tst_AccountFlags)
#include "tst_accountflags.moc"
