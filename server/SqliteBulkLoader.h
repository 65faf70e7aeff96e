#pragma once

#include "server/BulkLoader.h"

#include <QList>
#include <QPair>

struct sqlite3;

namespace server {

// The embedded database's bulk loader: one transaction, an INSERT prepared
// once per table, and while it runs no journal, no syncing and a large page
// cache on every file. Without a journal the transaction cannot be rolled
// back: a fill that fails leaves a database to be thrown away, which is why
// the loader is only for new databases.
class SqliteBulkLoader final : public BulkLoader {
public:
    explicit SqliteBulkLoader(Backend& backend);
    ~SqliteBulkLoader() override;

protected:
    std::unique_ptr<BulkTable> openTable(const QString& table, const QStringList& columns) override;
    void flush(const std::vector<std::unique_ptr<BulkTable>>&) override {}
    void restore() override;
    void analyse() override;
    QList<SetAside> setAsideWhileFilling() override;

private:
    struct FileSettings {
        QString database;
        QString journalMode;
        QString synchronous;
        QString cacheSize;
    };

    sqlite3* m_connection = nullptr;
    QList<FileSettings> m_settings;
    bool m_restored = false;
};

} // namespace server
