#pragma once

// What an assessed line is for, as the lists of assessments name it: the
// exam's name from the catalogue (an alias o of BUILD_FILE.tbCoOtherRevenue
// joined on the line's item, not for a doctor's fee); for a doctor's fee
// (department "MD") "PROFESSIONAL FEE - " and the doctor's name
// ("PROFESSIONAL FEE" without one); the item code when the item is not in the
// catalogue. The line is the alias a of BILLING.tbCashAssessment.

namespace server {

inline constexpr const char* kAssessedItemName =
    "COALESCE(o.OtherRevenue, CASE WHEN a.RevenueID = 'MD' THEN 'PROFESSIONAL FEE' || "
    "COALESCE(' - ' || NULLIF(a.DoctorName, ''), '') END, a.ItemID)";

inline constexpr const char* kAssessedItemCatalogue =
    "LEFT JOIN BUILD_FILE.tbCoOtherRevenue o ON o.OtherRevenueID = a.ItemID "
    "AND a.RevenueID <> 'MD'";

} // namespace server
