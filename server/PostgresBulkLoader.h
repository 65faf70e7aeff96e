#pragma once

#include "server/BulkLoader.h"

typedef struct pg_conn PGconn;

namespace server {

// The shared server's bulk loader: rows are gathered as COPY text and sent
// in batches of a few megabytes, each batch one COPY per table in the order
// the tables were opened, all in one transaction.
class PostgresBulkLoader final : public BulkLoader {
public:
    explicit PostgresBulkLoader(Backend& backend);
    ~PostgresBulkLoader() override;

    // Rows gathered over all tables before they are sent.
    static constexpr qsizetype kBatchBytes = 8 * 1024 * 1024;

protected:
    std::unique_ptr<BulkTable> openTable(const QString& table, const QStringList& columns) override;
    void flush(const std::vector<std::unique_ptr<BulkTable>>& tables) override;
    void restore() override {}
    void analyse() override;
    QList<SetAside> setAsideWhileFilling() override;

private:
    PGconn* m_connection = nullptr;
    qsizetype m_pending = 0;
};

} // namespace server
