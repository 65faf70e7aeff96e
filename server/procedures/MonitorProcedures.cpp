/*
 * Counts for the section's monitor, and the read and save of a section's settings row. Each count
 * procedure runs one COUNT query, which always answers a single row: pending nurse requests of the
 * given section, and discharge notices not yet cleared by mammography or by endoscopy. The
 * settings procedure branches on its first argument. Mode '1' returns the settings row of a
 * section code, and mode '2' updates that row from fourteen arguments, inserting it when no row
 * matched.
 */
#include "server/ProcedureRegistry.h"

namespace server {

namespace {

// Requests from the nursing stations still waiting for the section.
Result spRadio_CheckPending(ProcedureContext& ctx, const Arguments& args) {
    // Unlike the discharge procedures, the section code comes from the caller, so this counts the
    // pending requests of whichever section is named.
    return ctx.query("SELECT COUNT(*) AS TotalPending FROM RADIOLOGY.tbNurseRequest "
                     "WHERE RevenueID = :section AND Status = 'P'",
                     {{"section", args.trimmed(0)}});
}

// Discharge notices the mammography section has not cleared.
Result spRadio_LoadDischargeNoticeCount(ProcedureContext& ctx, const Arguments&) {
    return ctx.query("SELECT COUNT(*) AS RecCount FROM PATIENT_DATA.tbDischargeNotice "
                     "WHERE MMClearDate IS NULL");
}

// Discharge notices the endoscopy section has not cleared.
Result sp_Endo_LoadDischargeNoticeCount(ProcedureContext& ctx, const Arguments&) {
    return ctx.query("SELECT COUNT(*) AS RecCount FROM PATIENT_DATA.tbDischargeNotice "
                     "WHERE ENDOClearDate IS NULL");
}

// Empty argument text becomes a null of string type, so the column stores null rather than empty
// text; any other argument passes through unchanged.
QVariant emptyAsNull(const Arguments& args, int i) {
    return args.text(i).isEmpty() ? QVariant(QMetaType::fromType<QString>()) : args.value(i);
}

// Mode '1' reads the section's settings, mode '2' stores them.
Result Sp_RadioSetup(ProcedureContext& ctx, const Arguments& args) {
    const QString mode = args.trimmed(0);
    const QString section = args.trimmed(1);
    if (mode == "1") {
        // Each mode checks its own argument count, because the mode and the count arrive
        // separately.
        if (args.size() != 2)
            ctx.raise("Mode '1' takes the mode and the section code.");
        // PAcs and FileNoSetup are turned from '1'/'0' into 'True'/'False', and any other stored
        // value gives null from the CASE; the alias "operator" is quoted so the name is kept
        // exactly as written.
        return ctx.query(
            "SELECT CashBasis, Markup, PMarkup, MarkupOperator AS \"operator\", "
            "CASE PAcs WHEN '1' THEN 'True' WHEN '0' THEN 'False' END AS PAcs, Company, "
            "CompanyMarkup, CASE FileNoSetup WHEN '1' THEN 'True' WHEN '0' THEN 'False' END "
            "AS FileNoSetup, FileNumber, FileNoPrefix FROM RADIOLOGY.tbRadioSetup "
            "WHERE SectionCode = :section",
            {{"section", section}});
    }
    if (mode != "2")
        ctx.raise("The mode '" + mode + "' is not known; it is '1' to read or '2' to save.");
    if (args.size() != 14)
        ctx.raise("Mode '2' takes fourteen values.");
    // Only cash, reserved, pacs, company and file setup turn empty text into null. Markup, file
    // number, prefix and the other values are stored as passed.
    const QVariantMap values{{"section", section},
                             {"cash", emptyAsNull(args, 2)},
                             {"reserved", emptyAsNull(args, 3)},
                             {"user", args.value(4)},
                             {"markup", args.value(5)},
                             {"pmarkup", args.value(6)},
                             {"op", args.value(7)},
                             {"pacs", emptyAsNull(args, 8)},
                             {"company", emptyAsNull(args, 9)},
                             {"cmarkup", args.value(10)},
                             {"fileSetup", emptyAsNull(args, 11)},
                             {"fileNumber", args.value(12)},
                             {"prefix", args.value(13)},
                             {"now", ctx.now()}};
    // The update runs first, and its count of rows decides whether the row must be created.
    const int updated = ctx.exec(
        "UPDATE RADIOLOGY.tbRadioSetup SET CashBasis = :cash, Reserved = :reserved, "
        "UserID = :user, Markup = :markup, PMarkup = :pmarkup, MarkupOperator = :op, "
        "PAcs = :pacs, Company = :company, CompanyMarkup = :cmarkup, FileNoSetup = :fileSetup, "
        "FileNumber = :fileNumber, FileNoPrefix = :prefix, UpdatedDate = :now "
        "WHERE SectionCode = :section",
        values);
    // No row had this section code, so the same values are inserted. One call therefore both
    // creates and changes a section's settings.
    if (updated == 0)
        ctx.exec("INSERT INTO RADIOLOGY.tbRadioSetup (SectionCode, CashBasis, Reserved, UserID, "
                 "Markup, PMarkup, MarkupOperator, PAcs, Company, CompanyMarkup, FileNoSetup, "
                 "FileNumber, FileNoPrefix, UpdatedDate) VALUES (:section, :cash, :reserved, "
                 ":user, :markup, :pmarkup, :op, :pacs, :company, :cmarkup, :fileSetup, "
                 ":fileNumber, :prefix, :now)",
                 values);
    return {};
}

} // namespace

void addMonitorProcedures(ProcedureRegistry& registry) {
    registry.add({"RADIOLOGY", "spRadio_CheckPending", {1}, spRadio_CheckPending, Access::ReadsOnly});
    registry.add(
        {"RADIOLOGY", "spRadio_LoadDischargeNoticeCount", {1}, spRadio_LoadDischargeNoticeCount, Access::ReadsOnly});
    registry.add({"CLINICAL_AREA",
                  "sp_Endo_LoadDischargeNoticeCount",
                  {0},
                  sp_Endo_LoadDischargeNoticeCount, Access::ReadsOnly});
    // The setup is the only procedure here registered without ReadsOnly, since mode '2' writes.
    registry.add({"RADIOLOGY", "Sp_RadioSetup", {2, 14}, Sp_RadioSetup});
}

} // namespace server
