#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// How the procedures search texts so that an index serves every search at a
// hospital's scale (docs/decisions.md, "Searches").

namespace server {

// A search lists at most this many rows: the first ones in its order. The
// windows show them all; a search by an exact number is never cut.
constexpr int kSearchLimit = 500;

// The texts whose capitals begin with the capitals of a typed text, as a
// range of a search key (a column the database keeps as the capitals of
// another, compared by code point on both backends): from the prefix up to,
// not including, the first text that sorts after every text beginning with
// it. No upper end when there is none (an empty prefix, or one made only of
// the last character there is).
struct PrefixRange {
    QString from;
    std::optional<QString> to;
};

PrefixRange capitalsPrefixRange(const QString& text);

// The condition "KEY begins with TEXT's capitals" written as that range, with
// its bound values added to PARAMS under NAME + "From" and NAME + "To".
QString keyBeginsWith(const QString& key, const QString& name, const QString& text,
                      QVariantMap& params);

// A LEFT JOIN of TABLE (aliased ALIAS, giving COLUMNS, each written
// "ALIAS.Column") on MATCHING, for a list whose rows each look up at most one
// row of TABLE by its key. The shared server is told to look it up row by
// row (LATERAL, kept apart by OFFSET 0): for a list of thousands of rows its
// planner would rather hash the whole of a large file such as the master
// file of patients, reading a million rows to use a few thousand.
QString lookedUpForEachRow(const QString& backendKind, const QString& table, const QString& alias,
                           const QString& columns, const QString& matching);

// The rows of ROWS (aliased ROWS_ALIAS) of each patient of PATIENTS (aliased
// PATIENTS_ALIAS), matched on the hospital number and CONDITION (none when
// empty), as the FROM clause of a list in the patients' name order. The
// embedded engine walks the name index and looks up each patient's rows by
// itself; the shared server's planner, which cannot know how many patients
// have rows, is given a look-up per patient (LATERAL, behind OFFSET 0 so that
// it is not turned back into a join that reads every row), and so walks the
// patients in order and stops at the limit.
QString patientsWithTheirRows(const QString& backendKind, const QString& patients,
                              const QString& patientsAlias, const QString& rows,
                              const QString& rowsAlias, const QString& condition = QString());

// TEXT's capitals as a LIKE pattern matching texts that begin with it, its own
// wildcards taken literally (with ESCAPE '\'). For a filter applied to rows an
// index has already found.
QString likeStartOf(const QString& text);

// The same for texts that contain it anywhere.
QString likeWithin(const QString& text);

} // namespace server
