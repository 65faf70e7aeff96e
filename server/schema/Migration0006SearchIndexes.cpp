#include "server/schema/Schema.h"

namespace server::schema {

// Searches that an index serves at a hospital's scale (docs/decisions.md,
// "Searches"). A searched name or code gets a search key: a column the
// database keeps itself as the capitals of the text ('' for none), compared
// by code point on both backends, so that "begins with" is a range of one
// index. The patients' name index also holds the rest of the list order,
// so a search reads its rows in order and stops at its limit.
Migration migration0006SearchIndexes() {
    return {
        6,
        "Search keys and the indexes of every search",
        {
            "ALTER TABLE PATIENT_DATA.tbMaster ADD COLUMN LastNameKey TEXT "
            "{SEARCH KEY OF LastName}",
            "CREATE INDEX ix_tbMaster_LastNameKey ON PATIENT_DATA.tbMaster (LastNameKey, "
            "COALESCE(LastName, ''), COALESCE(FirstName, ''), COALESCE(MiddleName, ''), HospNum)",

            "ALTER TABLE PATIENT_DATA.tbCashPatient ADD COLUMN LastNameKey TEXT "
            "{SEARCH KEY OF LastName}",
            "CREATE INDEX ix_tbCashPatient_LastNameKey ON PATIENT_DATA.tbCashPatient "
            "(LastNameKey, COALESCE(LastName, ''), COALESCE(FirstName, ''), "
            "COALESCE(MiddleName, ''), HospNum)",

            // The code search: doctors by code or last name, towns by code,
            // town or province.
            "ALTER TABLE BUILD_FILE.tbCoDoctor ADD COLUMN DoctorIDKey TEXT "
            "{SEARCH KEY OF DoctorID}",
            "ALTER TABLE BUILD_FILE.tbCoDoctor ADD COLUMN LastNameKey TEXT "
            "{SEARCH KEY OF LastName}",
            "CREATE INDEX ix_tbCoDoctor_DoctorIDKey ON BUILD_FILE.tbCoDoctor (DoctorIDKey)",
            "CREATE INDEX ix_tbCoDoctor_LastNameKey ON BUILD_FILE.tbCoDoctor (LastNameKey)",
            "ALTER TABLE BUILD_FILE.tbCoAddress ADD COLUMN ZipCodeKey TEXT "
            "{SEARCH KEY OF ZipCode}",
            "ALTER TABLE BUILD_FILE.tbCoAddress ADD COLUMN TownKey TEXT {SEARCH KEY OF Town}",
            "ALTER TABLE BUILD_FILE.tbCoAddress ADD COLUMN ProvinceKey TEXT "
            "{SEARCH KEY OF Province}",
            "CREATE INDEX ix_tbCoAddress_ZipCodeKey ON BUILD_FILE.tbCoAddress (ZipCodeKey)",
            "CREATE INDEX ix_tbCoAddress_TownKey ON BUILD_FILE.tbCoAddress (TownKey)",
            "CREATE INDEX ix_tbCoAddress_ProvinceKey ON BUILD_FILE.tbCoAddress (ProvinceKey)",

            // The cashier's communications list the paid lines whose item is
            // not used yet: a few among the history of every payment.
            "CREATE INDEX ix_tbCashAssessment_WaitingDept ON BILLING.tbCashAssessment "
            "(RevenueID) WHERE ORNumber IS NOT NULL AND ORNumber <> '' "
            "AND COALESCE(ItemUsed, '') <> 'Y'",
            "CREATE INDEX ix_tbCashAssessment_WaitingSection ON BILLING.tbCashAssessment "
            "(RequestingSection) WHERE ORNumber IS NOT NULL AND ORNumber <> '' "
            "AND COALESCE(ItemUsed, '') <> 'Y'",

            // The slip dump numbers a user's lines from the last one: one
            // step down this index. It also serves the clear-down by user.
            "CREATE INDEX ix_tbChargeSlip_UserLine ON REPORTS.tbChargeSlip (UserID, LineNo)",
            "DROP INDEX REPORTS.ix_tbChargeSlip_UserID",
        },
    };
}

} // namespace server::schema
