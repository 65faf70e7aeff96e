#pragma once

#include <QString>

#include <list>
#include <memory>
#include <unordered_map>

namespace server {

// The statements a connection has prepared, kept by their text so that a
// statement run again is only executed: not prepared again on the shared
// server (a round trip) nor compiled again by SQLite. When the cache is full
// the statement used least recently goes, so a connection never keeps more
// than its capacity.
template <class Statement> class PreparedStatements {
public:
    explicit PreparedStatements(int capacity = kDefaultCapacity)
        : m_capacity(capacity) {}
    PreparedStatements(const PreparedStatements&) = delete;
    PreparedStatements& operator=(const PreparedStatements&) = delete;

    // The statement kept for SQL, now the most recently used; null when none is.
    Statement* find(const QString& sql) {
        const auto it = m_statements.find(sql);
        if (it == m_statements.end())
            return nullptr;
        m_uses.splice(m_uses.begin(), m_uses, it->second.use);
        return it->second.statement.get();
    }

    // Keeps STATEMENT, prepared from SQL and not kept yet; with no room for
    // it (a capacity of 0) it goes at once.
    void keep(const QString& sql, std::unique_ptr<Statement> statement) {
        if (m_capacity <= 0 || m_statements.count(sql) > 0)
            return;
        while (int(m_statements.size()) >= m_capacity) {
            m_statements.erase(m_uses.back());
            m_uses.pop_back();
        }
        m_uses.push_front(sql);
        m_statements.emplace(sql, Entry{std::move(statement), m_uses.begin()});
    }

    // Runs the statement kept for SQL through RUN (a function of a
    // Statement& that says whether it ran); one not kept yet is made by
    // PREPARE (which returns null when it cannot be) and kept after its run.
    template <class Prepare, class Run> bool run(const QString& sql, Prepare prepare, Run run) {
        Statement* statement = find(sql);
        std::unique_ptr<Statement> fresh;
        if (!statement) {
            fresh = prepare();
            statement = fresh.get();
        }
        const bool ran = statement && run(*statement);
        if (fresh)
            keep(sql, std::move(fresh));
        return ran;
    }

    // Lets the statement kept for SQL go, if one is.
    void forget(const QString& sql) {
        const auto it = m_statements.find(sql);
        if (it == m_statements.end())
            return;
        m_uses.erase(it->second.use);
        m_statements.erase(it);
    }

    // Lets every statement go (before the connection closes).
    void clear() {
        m_statements.clear();
        m_uses.clear();
    }

    int size() const { return int(m_statements.size()); }

    static constexpr int kDefaultCapacity = 200;

private:
    struct Entry {
        std::unique_ptr<Statement> statement;
        typename std::list<QString>::iterator use;
    };

    int m_capacity;
    std::list<QString> m_uses; // the most recently used first
    std::unordered_map<QString, Entry> m_statements;
};

} // namespace server
