#pragma once

#include <QString>

namespace server {

class Backend;

struct Translation {
    QString sql;
    // For a select of plain columns from one table: that table as the client
    // addresses it ("RADIOLOGY..tbMammoSlip"); otherwise empty.
    QString sourceTable;
};

// Translates the plain T-SQL statements the client sends into SQL that both
// backends run: A..B and A.dbo.B become A.B, a table named without database
// is found in the default database, [x] becomes a quoted name, TOP n becomes
// LIMIT n, DELETE t becomes DELETE FROM t, ISNULL becomes COALESCE, GETDATE()
// the server's local time, and the few database functions the client calls
// expand to expressions of our own. It reads exactly the statements of
// docs/command-grammar.md; anything else is refused with a server::Error
// before any of it reaches the backend. It never guesses.
class Translator {
public:
    Translator(const Backend& dialect, QString defaultDatabase);

    Translation translate(const QString& text) const;

private:
    const Backend& m_dialect;
    QString m_defaultDatabase;
};

} // namespace server
