#include "server/PostgresAddress.h"

#include "server/Backend.h"
#include "server/Error.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace server {

namespace {

// The items of an address's query that carry a password, as libpq names them.
bool isPasswordItem(const QString& key) {
    return key.compare("password", Qt::CaseInsensitive) == 0 ||
           key.compare("sslpassword", Qt::CaseInsensitive) == 0;
}

// "scheme://" at the start: an address, not a folder.
bool isAddress(const QString& target) {
    static const QRegularExpression scheme("^[A-Za-z][A-Za-z0-9+.-]*://");
    return scheme.match(target).hasMatch();
}

// An '@' behind the host means the user part held a character that ends it
// (/ ? #) unencoded: the parsed parts then carry pieces of the password.
bool hasStrayAt(const QUrl& url) {
    return url.path(QUrl::FullyDecoded).contains('@') ||
           url.query(QUrl::FullyDecoded).contains('@') ||
           url.fragment(QUrl::FullyDecoded).contains('@');
}

QString strippedWellFormed(QUrl url) {
    url.setPassword(QString());
    if (url.hasQuery()) {
        QStringList kept;
        for (const QString& item : url.query(QUrl::FullyEncoded).split('&'))
            if (!isPasswordItem(QUrl::fromPercentEncoding(item.section('=', 0, 0).toUtf8())))
                kept << item;
        url.setQuery(kept.isEmpty() ? QString() : kept.join('&'));
    }
    return url.toString();
}

// A malformed address is cut as text: everything up to the last '@' is the
// user part, of which only the name before the first ':' stays, and the
// value of every password item goes. This may take more than the password
// away, never less.
QString strippedAsText(const QString& address) {
    const qsizetype afterScheme = address.indexOf("://") + 3;
    QString out = address;
    const qsizetype at = out.lastIndexOf('@');
    if (at >= afterScheme) {
        const QString userPart = out.mid(afterScheme, at - afterScheme);
        out.replace(afterScheme, at - afterScheme, userPart.section(':', 0, 0));
    }
    static const QRegularExpression passwordItem("([?&](?:ssl)?password=)[^&#]*",
                                                 QRegularExpression::CaseInsensitiveOption);
    out.replace(passwordItem, "\\1");
    return out;
}

[[noreturn]] void refuse(const QString& url, const QString& why = {}) {
    throw Error("The server address " + addressWithoutPassword(url) +
                " is not a valid postgresql://user:password@host:port/database address" +
                (why.isEmpty() ? QString(".") : ": " + why));
}

} // namespace

PostgresAddress parsePostgresAddress(const QString& url) {
    const QUrl parsed(url.trimmed());
    if (!parsed.isValid())
        refuse(url);
    if (hasStrayAt(parsed) || parsed.hasFragment())
        refuse(url, "a user name or password holding @ / ? or # is written with percent signs "
                    "(@ as %40, / as %2F, ? as %3F, # as %23).");
    const QString database = parsed.path(QUrl::FullyDecoded).mid(1);
    if (database.isEmpty() || database.contains('/'))
        refuse(url, "it names no database, or more than one.");

    PostgresAddress address;
    address.host = parsed.host().isEmpty() ? QString("localhost") : parsed.host();
    address.port = parsed.port(5432);
    address.database = database;
    address.user = parsed.userName(QUrl::FullyDecoded);
    address.password = parsed.password(QUrl::FullyDecoded);
    const QUrlQuery options(parsed);
    if (options.hasQueryItem("host"))
        address.host = options.queryItemValue("host", QUrl::FullyDecoded);
    if (options.hasQueryItem("password"))
        address.password = options.queryItemValue("password", QUrl::FullyDecoded);
    return address;
}

QString addressWithoutPassword(const QString& target) {
    const QString address = target.trimmed();
    if (!isAddress(address))
        return target;
    if (!Backend::isPostgresTarget(address))
        return strippedAsText(address);
    const QUrl url(address);
    const bool wellFormed = url.isValid() && !hasStrayAt(url) && !url.hasFragment();
    return wellFormed ? strippedWellFormed(url) : strippedAsText(address);
}

void requireFolderOrPostgresAddress(const QString& target) {
    const QString address = target.trimmed();
    if (isAddress(address) && !Backend::isPostgresTarget(address))
        throw Error("The server address " + addressWithoutPassword(address) +
                    " is neither a database folder nor a postgresql:// address.");
}

} // namespace server
