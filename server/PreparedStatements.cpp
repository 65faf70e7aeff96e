/*
 * Keeps prepared QSqlQuery objects by their SQL text and drops the least recently used one when
 * full. m_uses lists the texts, most recent first; each map entry holds its query and its iterator
 * into that list.
 */
#include "server/PreparedStatements.h"

#include <QSqlQuery>

namespace server {

PreparedStatements::PreparedStatements(int capacity)
    : m_capacity(capacity) {}

PreparedStatements::~PreparedStatements() = default;

QSqlQuery* PreparedStatements::find(const QString& sql) {
    const auto it = m_statements.find(sql);
    if (it == m_statements.end())
        return nullptr;
    // splice moves the node to the front without invalidating the iterator held in the entry.
    m_uses.splice(m_uses.begin(), m_uses, it->second.use);
    return it->second.query.get();
}

void PreparedStatements::keep(const QString& sql, std::unique_ptr<QSqlQuery> query) {
    // With a capacity of 0 or less, or a text already kept, QUERY is destroyed on return.
    if (m_capacity <= 0 || m_statements.count(sql) > 0)
        return;
    while (int(m_statements.size()) >= m_capacity) {
        m_statements.erase(m_uses.back());
        m_uses.pop_back();
    }
    m_uses.push_front(sql);
    m_statements.emplace(sql, Entry{std::move(query), m_uses.begin()});
}

void PreparedStatements::clear() {
    m_statements.clear();
    m_uses.clear();
}

} // namespace server
