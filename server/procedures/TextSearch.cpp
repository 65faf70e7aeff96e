#include "server/procedures/TextSearch.h"

#include <QStringBuilder>

#include <string>

namespace server {

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kAfterSurrogates = 0xE000;

// The code point after C; texts never hold a surrogate, so it is skipped.
char32_t nextCodePoint(char32_t c) {
    return c + 1 == kFirstSurrogate ? kAfterSurrogates : c + 1;
}

// The first text after every text beginning with PREFIX, in code point order
// (the order of UTF-8 bytes, which SQLite's BINARY and PostgreSQL's "C" use):
// the prefix with its last character raised by one, after dropping the
// characters at the top of the range, which no character can follow.
std::optional<QString> successor(const QString& prefix) {
    // Most texts end in a character of the first plane that another follows
    // there: only that character changes.
    if (!prefix.isEmpty()) {
        const char16_t last = prefix.back().unicode();
        if (!QChar::isSurrogate(last) && last + 1 != kFirstSurrogate && last != 0xFFFF) {
            QString next = prefix;
            next.back() = QChar(char16_t(last + 1));
            return next;
        }
    }
    std::u32string codePoints;
    for (const uint c : prefix.toUcs4())
        codePoints += char32_t(c);
    while (!codePoints.empty()) {
        const char32_t last = codePoints.back();
        codePoints.pop_back();
        if (last < kLastCodePoint) {
            codePoints += nextCodePoint(last);
            return QString::fromUcs4(codePoints.data(), qsizetype(codePoints.size()));
        }
    }
    return std::nullopt;
}

QString likeEscaped(const QString& text) {
    QString escaped = text.toUpper();
    escaped.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
    return escaped;
}

} // namespace

PrefixRange capitalsPrefixRange(const QString& text) {
    // Empty, never null: a null text is bound as NULL, which no key follows.
    const QString prefix = text.isEmpty() ? QString("") : text.toUpper();
    return {prefix, successor(prefix)};
}

QString keyBeginsWith(const QString& key, const QString& name, const QString& text,
                      QVariantMap& params) {
    const PrefixRange range = capitalsPrefixRange(text);
    const QString from = name % u"From";
    params.insert(from, range.from);
    if (!range.to)
        return key % u" >= :" % from;
    const QString to = name % u"To";
    params.insert(to, *range.to);
    return key % u" >= :" % from % u" AND " % key % u" < :" % to;
}

QString patientsWithTheirRows(const QString& backendKind, const QString& patients,
                              const QString& patientsAlias, const QString& rows,
                              const QString& rowsAlias, const QString& condition) {
    const QString match = rowsAlias % u".HospNum = " % patientsAlias % u".HospNum" %
                          (condition.isEmpty() ? QString() : u" AND " % condition);
    if (backendKind != "postgresql")
        return patients % u' ' % patientsAlias % u" JOIN " % rows % u' ' % rowsAlias % u" ON " %
               match;
    return patients % u' ' % patientsAlias % u" CROSS JOIN LATERAL (SELECT * FROM " % rows % u' ' %
           rowsAlias % u" WHERE " % match % u" OFFSET 0) " % rowsAlias;
}

QString lookedUpForEachRow(const QString& backendKind, const QString& table, const QString& alias,
                           const QString& columns, const QString& matching) {
    if (backendKind != "postgresql")
        return u" LEFT JOIN " % table % u' ' % alias % u" ON " % matching;
    return u" LEFT JOIN LATERAL (SELECT " % columns % u" FROM " % table % u' ' % alias %
           u" WHERE " % matching % u" OFFSET 0) " % alias % u" ON TRUE";
}

QString likeStartOf(const QString& text) {
    return likeEscaped(text) + '%';
}

QString likeWithin(const QString& text) {
    return '%' + likeEscaped(text) + '%';
}

} // namespace server
