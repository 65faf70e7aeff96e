/*
 * Builds a one-time description of the menu bar as a tree of MenuItem values, using small maker
 * functions. The same tree is searched by command to word the status bar message for screens that
 * are not installed. Entries with an empty command have no action. All report entries share the
 * command "report" and are told apart by their reportType, patientType and passCaption.
 */
#include "src/shell/MainMenu.h"

namespace shell {

namespace {

// Fields not passed in keep their defaults: no children, and not hidden, disabled or a separator.
MenuItem entry(const QString& caption, const QString& shortcut, const QString& command) {
    MenuItem m;
    m.caption = caption;
    m.shortcut = shortcut;
    m.command = command;
    return m;
}

// A separator has an empty caption and command, so caption lookups pass over it.
MenuItem separator() {
    MenuItem m;
    m.separator = true;
    return m;
}

// Every report shares the command "report". An empty patient means the entry gives no patient
// type.
MenuItem report(const QString& caption, int type, bool passCaption, const QString& patient = {}) {
    MenuItem m = entry(caption, {}, "report");
    m.reportType = type;
    m.passCaption = passCaption;
    m.patientType = patient;
    return m;
}

// A submenu has no command of its own; only its children run anything.
MenuItem menu(const QString& caption, QList<MenuItem> children, bool hidden = false) {
    MenuItem m;
    m.caption = caption;
    m.children = std::move(children);
    m.hidden = hidden;
    return m;
}

// Takes its argument by value and returns the copy with the flag set, so it can wrap an entry(...)
// call directly.
MenuItem disabled(MenuItem m) {
    m.disabled = true;
    return m;
}

} // namespace

const QList<MenuItem>& mainMenu() {
    // The function-local static is built on the first call and returned by reference on every call
    // after that. Some commands and captions appear more than once: "reprint" is used by two
    // entries, and "Monthly Report" is both a report entry and a hidden submenu.
    static const QList<MenuItem> menus{
        menu("Re&quest", {entry("&Assessment", "Ctrl+A", "assess"), separator(),
                          entry("&Inpatient Request", "Ctrl+I", "inpatient"),
                          menu("&Outpatient Request", {entry("Cash", "Ctrl+L", "cash"),
                                                       entry("Charge", "Ctrl+O", "charge")}),
                          separator(), entry("Receivable Entry", {}, "receivable"), separator(),
                          entry("E&xit", "Ctrl+X", "exit")}),
        menu("&Results", {entry("Result &Entry", "F1", "resultEntry"),
                          entry("Result &Inquiry", "F2", "resultInquiry")}),
        menu("Re&ports",
             {report("&Audit Report", 1, true), report("&Transactions Report", 2, true),
              report("Statistical Report", 5, true), report("Monthly Report", 12, true),
              report("Film Consumption", 13, true),
              menu("Monthly Report",
                   {report("Sorted by Transaction Date", 6, false),
                    report("Grouped per Exam", 7, false)},
                   true),
              menu("Doctor's Commision Report",
                   {report("Based on the Transaction Date", 9, false),
                    report("Based on the Payment Date", 10, false)},
                   true),
              report("Census Report", 14, true), report("Census Report per Section", 15, true),
              separator(), entry("Assessment &Status", {}, "assessStatus"),
              menu("Logbook",
                   {report("InPatient", 11, false, "I"), report("OutPatient", 11, false, "O")})}),
        menu("Maintenance",
             {entry("Charges Slip Reprinting", "F8", "reprint"),
              disabled(entry("Walk-in Masterfile Update", {}, {})),
              entry("Cancel Request", {}, "cancel"),
              entry("Cost Center Slip Duplicate", {}, "reprint"),
              disabled(entry("Verification", {}, {})), entry("FileNum", {}, "fileNum"),
              entry("Patient's Ledger", {}, "ledger"), entry("Build File", {}, {}),
              disabled(entry("List of Rates", {}, {})), separator(),
              entry("Discharge Notice", {}, "dischargeNotice"),
              entry("Build Interpretation", {}, "buildInterpretation")}),
    };
    return menus;
}

namespace {

// Searches depth-first: an item's own command is checked before its children, and earlier siblings
// before later ones. With duplicate commands the first match wins, so "reprint" yields "Charges
// Slip Reprinting". An empty command never matches, and '&' markers are removed, so "Result
// &Inquiry" becomes "Result Inquiry".
QString captionOf(const QList<MenuItem>& items, const QString& command) {
    for (const MenuItem& item : items) {
        if (!item.command.isEmpty() && item.command == command)
            return QString(item.caption).remove('&');
        if (const QString found = captionOf(item.children, command); !found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

// For example, "resultInquiry" gives "The Result Inquiry screens are not installed…" and "report"
// gives the Audit Report wording. An unknown or empty command gets the generic sentence.
QString notInstalledMessage(const QString& command) {
    const QString caption = captionOf(mainMenu(), command);
    if (caption.isEmpty())
        return "This screen is not installed in this version of the program.";
    return "The " + caption + " screens are not installed in this version of the program.";
}

} // namespace shell
