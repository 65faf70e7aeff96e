/*
 * Holds, as one raw string, the SQL script that loads the OPD request-line fixture. It adds
 * reference rows for the hospital, two doctors, a room and three catalogue items, then master and
 * walk-in patients, one admission and two outpatient visits, and finally four lines in
 * tbOPDCommunicationFile. Statements are separated by ";\n", and the last one has no semicolon.
 */
#pragma once

// The hospital, two patients of the master file (one admitted, both with an
// outpatient visit), a walk-in, and the section's OPD request lines: one not
// yet printed of each patient, the newest first, one printed, and a line of
// another department that the section never lists.
namespace testsupport {

// Printed is NULL on requests 9001, 9003 and 9004 and 'Y' on 9002, so NULL marks a line not yet
// printed. Request 9003 belongs to walk-in W5 from tbCashPatient, has no doctor, and its IdNum
// matches no visit row. Request 9004 carries revenue US while the others carry MM. H2's last name
// holds a single quote, doubled as SQL string literals require.
inline const char* const kOpdLinesFixture = R"(
INSERT INTO PATIENT_DATA.tbHospitalInfo (Company, Address1, ClientName) VALUES ('CITY GENERAL HOSPITAL', '12 Rizal Avenue, Quezon City', 'TST');
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, Age) VALUES ('H1', 'SANTOS', 'ANA', 'REYES', 'F', 56);
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, Sex, Age) VALUES ('H2', 'O''BRIEN', 'MAE', 'F', 40);
INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName, Sex, Age) VALUES ('W5', 'DIAZ', 'LEA', 'F', 30);
INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D001', 'LIM', 'ROSA');
INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D010', 'CRUZ', 'JOSE');
INSERT INTO BUILD_FILE.tbcoroom (RoomID, Description, RoomClassID, Station) VALUES ('R1', 'WARD 1', 'B', '3RD FLOOR SURGICAL WARD NURSES STATION, EAST WING');
INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID, RateA) VALUES ('MM01', 'SCREENING MAMMOGRAPHY', 'MM', 1500);
INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID, RateA) VALUES ('MM02', 'SPOT VIEW', 'MM', 400);
INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID, RateA) VALUES ('US01', 'BREAST ULTRASOUND', 'US', 900);
INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, AdmissionDate, RoomID, AttendingDr1, Age) VALUES ('5001', 'H1', '2026-12-01 08:00:00', 'R1', 'D010', 56);
INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, AdmDate, DoctorID1, Age) VALUES ('OP77', 'H2', '2026-12-11 08:30:00', 'D001', 40);
INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, AdmDate, DoctorID1, Age) VALUES ('OP78', 'H1', '2026-12-12 07:30:00', 'D001', 56);
INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (IdNum, RequestNum, ItemID, HospNum, RevenueID, Quantity, Amount, RequestDate, DoctorID, Printed) VALUES ('OP78', '9001', 'MM01', 'H1', 'MM', 1, 1500, '2026-12-12 08:00:00', 'D001', NULL);
INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (IdNum, RequestNum, ItemID, HospNum, RevenueID, Quantity, Amount, RequestDate, DoctorID, Printed) VALUES ('OP77', '9002', 'MM02', 'H2', 'MM', 2, 800, '2026-12-11 09:00:00', 'D001', 'Y');
INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (IdNum, RequestNum, ItemID, HospNum, RevenueID, Quantity, Amount, RequestDate, DoctorID, Printed) VALUES ('TW5C', '9003', 'MM01', 'W5', 'MM', 1, 1500, '2026-12-12 09:00:00', NULL, NULL);
INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (IdNum, RequestNum, ItemID, HospNum, RevenueID, Quantity, Amount, RequestDate, DoctorID, Printed) VALUES ('OP77', '9004', 'US01', 'H2', 'US', 1, 900, '2026-12-12 10:00:00', 'D001', NULL)
)";

} // namespace testsupport
