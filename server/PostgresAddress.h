#pragma once

#include <QString>

namespace server {

// What a postgresql:// (or postgres://) server address gives the connection:
//   postgresql://user:password@host:port/database?host=/socket/folder
// The password may stand in the user part or, as libpq also takes it, in a
// password= item; the item wins when both are given.
struct PostgresAddress {
    QString host; // a host name, or the folder of a unix socket
    int port = 5432;
    QString database;
    QString user;
    QString password;
};

// Reads a server address. One that is not a usable address raises server::Error,
// whose text shows the address without its password.
PostgresAddress parsePostgresAddress(const QString& url);

// The server address as it may be shown, logged or stored: a postgresql://
// address loses the password of its user part and every password item, even
// when it is malformed, and so does an address of another scheme; a folder is
// returned as it stands.
QString addressWithoutPassword(const QString& target);

// Raises server::Error for a target written as an address ("scheme://...")
// that is no postgresql:// one, a mistyped scheme say, which would otherwise
// be taken for a folder and repeated, password and all, in the error.
void requireFolderOrPostgresAddress(const QString& target);

} // namespace server
