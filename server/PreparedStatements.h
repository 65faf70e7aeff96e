#pragma once

#include <QString>

#include <list>
#include <memory>
#include <unordered_map>

class QSqlQuery;

namespace server {

// The statements a connection has prepared, kept by their text so that a
// statement run again is only executed: the PostgreSQL driver otherwise
// prepares, executes and deallocates every statement, three round trips to
// the server, and SQLite compiles it anew. When the cache is full the
// statement used least recently goes, so a connection never keeps more than
// its capacity.
class PreparedStatements {
public:
    explicit PreparedStatements(int capacity = kDefaultCapacity);
    ~PreparedStatements();
    PreparedStatements(const PreparedStatements&) = delete;
    PreparedStatements& operator=(const PreparedStatements&) = delete;

    // The statement kept for SQL, now the most recently used; null when none is.
    QSqlQuery* find(const QString& sql);
    // Keeps QUERY, prepared from SQL and not kept yet; with no room for it
    // (a capacity of 0) it goes at once.
    void keep(const QString& sql, std::unique_ptr<QSqlQuery> query);
    // Lets every statement go (before the connection closes).
    void clear();

    int size() const { return int(m_statements.size()); }

    static constexpr int kDefaultCapacity = 200;

private:
    struct Entry {
        std::unique_ptr<QSqlQuery> query;
        std::list<QString>::iterator use;
    };

    int m_capacity;
    std::list<QString> m_uses; // the most recently used first
    std::unordered_map<QString, Entry> m_statements;
};

} // namespace server
