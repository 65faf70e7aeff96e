#pragma once

#include "src/data/SharedComponents.h"

#include <QDateTime>

namespace testsupport {

// One admission (1001) with known money, and the neighbours that must stay
// out of its ledger and slips:
//   C1001E  01/05 09:00  MM01 screening 1500.00 and the reading fee 350.00 (by 10021)
//   C1002E  01/06 10:00  MM07 spot compression, 2 for 500.00 (by 10022)
//   OR4200001            MM02 diagnostic 2000.00, paid 01/06 13:00, requested 14:00
//   C1002E  01/07 08:00  MM07 reversed, -500.00 (by 10031)
//   C1003E  01/07 09:30  MM01 1500.00 entered by 99999, who is not a user
//   (no slip) 01/07 11:00 MM07 250.00, a charge whose slip reference is empty
// Another department's charge on 1001, a cancelled paid request, and
// another admission's charges are left out. The visit OP0007 has no charge.
inline const char* const kAccountFixture = R"(
INSERT INTO PATIENT_DATA.tbHospitalInfo (Company, Address1, ClientName, TIN) VALUES ('CITY GENERAL HOSPITAL', '12 Rizal Avenue, Quezon City', 'TST', '004-217-563-000');
INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName) VALUES ('10021', 'DELA CRUZ', 'JUANA');
INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName) VALUES ('10022', 'O''HARA', 'LIZA');
INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES ('MM01', 'SCREENING MAMMOGRAM', 'MM');
INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES ('MM02', 'DIAGNOSTIC MAMMOGRAM', 'MM');
INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES ('MM07', 'SPOT COMPRESSION VIEW', 'MM');
INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES ('US01', 'BREAST ULTRASOUND', 'US');
INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D005', 'ONEIL', 'PATRICIA');
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age) VALUES ('H001', 'SANTOS', 'MARIA', 'CRUZ', 'F', '1970-04-02 00:00:00', 55);
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES ('H002', 'REYES', 'ANA', 'DY', 'F');
INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, AdmissionDate, RoomID, MedicareType) VALUES ('1001', 'H001', '2026-01-05 08:00:00', 'R101', 'GM');
INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, AdmissionDate, RoomID) VALUES ('1002', 'H002', '2026-01-05 08:30:00', 'R102');
INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum, Company) VALUES ('OP0007', 'H002', '2026-02-01 10:00:00', '2026-02-01 11:30:00', 'A-77', 'ACME MUTUAL');
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, ChargeType, ChargeDate) VALUES ('I', '1001', 'H001', 'C1001E', 'MM', 'MM01', 1, 1500, '10021', 'D', '2026-01-05 09:00:00');
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, ChargeType, RequestingSection, ChargeDate) VALUES ('I', '1001', 'H001', 'C1001E', 'MD', 'D005', 1, 350, '10021', 'P', 'MM', '2026-01-05 09:00:00');
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, ChargeType, ChargeDate) VALUES ('I', '1001', 'H001', 'C1002E', 'MM', 'MM07', 2, 500, '10022', 'D', '2026-01-06 10:00:00');
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, ChargeType, ChargeDate) VALUES ('I', '1001', 'H001', 'C1002E', 'MM', 'MM07', 2, -500, '10031', 'D', '2026-01-07 08:00:00');
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, ChargeType, ChargeDate) VALUES ('I', '1001', 'H001', 'C1003E', 'MM', 'MM01', 1, 1500, '99999', 'D', '2026-01-07 09:30:00');
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, ChargeType, ChargeDate) VALUES ('I', '1001', 'H001', '', 'MM', 'MM07', 1, 250, '10021', 'D', '2026-01-07 11:00:00');
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, ChargeType, ChargeDate) VALUES ('I', '1001', 'H001', 'U5001E', 'US', 'US01', 1, 800, '10021', 'D', '2026-01-05 09:30:00');
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, ChargeType, ChargeDate) VALUES ('I', '1002', 'H002', 'C1004E', 'MM', 'MM01', 1, 1500, '10021', 'D', '2026-01-05 09:10:00');
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Quantity, Amount, PatientType, ChargeType, UserID, RequestDate, Status) VALUES ('00000010', '1001', 'H001', 'OR4200001', 'MM02', 1, 2000, 'O', 'D', '10021', '2026-01-06 14:00:00', 'N');
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Quantity, Amount, PatientType, ChargeType, UserID, RequestDate, Status) VALUES ('00000011', '1001', 'H001', 'OR4200002', 'MM01', 1, 1500, 'O', 'D', '10021', '2026-01-06 15:00:00', 'R');
INSERT INTO BILLING.tbCashAssessment (RefNum, RevenueID, ItemID, PatientName, Quantity, Amount, UserID, IdNum, HospNum, AssessDate, ORNumber, PaidDate, ItemUsed) VALUES ('MM5', 'MM', 'MM02', 'SANTOS, MARIA', 1, 2000, '10021', '1001', 'H001', '2026-01-06 12:00:00', 'OR4200001', '2026-01-06 13:00:00', 'Y')
)";

// The admission 1001 as the patient search component finds it.
inline data::AdmissionInfo santosAdmission() {
    // Built field by field, not read back from the database. The number, hospital number,
    // admission date, room and name match the tbPatient and tbMaster rows for 1001 and H001. The
    // account and the street address exist only here, so tests that check those read this value
    // and not the fixture rows.
    data::AdmissionInfo a;
    a.Idnumber = "1001";
    a.HospitalNumber = "H001";
    // Same instant as tbPatient's AdmissionDate for 1001; the window shows it as 01/05/2026 and
    // 08:00AM, and the report's period covered starts on that day.
    a.AdmissionDate = QDateTime(QDate(2026, 1, 5), QTime(8, 0));
    // Only the first value, R101, is expected back as the room in the particulars and on the
    // report page.
    a.Room = {"R101", "B"};
    // The particulars carry these two as account and company; a test expects them joined as
    // PHILHEALTH 01-234|PHILHEALTH.
    a.Account = {"PHILHEALTH 01-234", "PHILHEALTH"};
    a.Patient.LastName = "SANTOS";
    a.Patient.FirstName = "MARIA";
    a.Patient.MiddleName = "CRUZ";
    a.Patient.Sex = "F";
    // Here the stored age and the age worked out from the birth date agree. From 1970-04-02 to the
    // admission on 2026-01-05 is between 55 and 56 times 365 days, so the ledger shows 55
    // whichever of the two it uses.
    a.Patient.Age = "55";
    a.Patient.BirthDate = QDateTime(QDate(1970, 4, 2), QTime(0, 0));
    // Four address parts; the particulars join them two by two with a comma, giving 12 MABINI ST.,
    // SAN ROQUE and QUEZON CITY, METRO MANILA.
    a.Patient.Address = {"12 MABINI ST.", "SAN ROQUE", "QUEZON CITY", "METRO MANILA"};
    return a;
}

} // namespace testsupport
