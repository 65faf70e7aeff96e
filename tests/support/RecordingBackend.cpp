/*
 * Backs RecordingBackend with a Qt SQL driver that executes nothing. Each statement text is
 * appended to one list, shared through shared_ptr by the backend, the driver and every result it
 * creates, and every statement succeeds with no rows.
 */
#include "tests/support/RecordingBackend.h"

#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUuid>

namespace testsupport {

namespace {

class RecordingResult final : public QSqlResult {
public:
    RecordingResult(const QSqlDriver* driver, std::shared_ptr<QStringList> statements)
        : QSqlResult(driver)
        , m_statements(std::move(statements)) {}

protected:
    bool reset(const QString& sql) override {
        *m_statements << sql;
        // A statement counts as a query when it begins with SELECT after trimming, in any case;
        // for example "  select 1" does.
        setSelect(sql.trimmed().startsWith("SELECT", Qt::CaseInsensitive));
        setActive(true);
        return true;
    }
    QVariant data(int) override { return {}; }
    bool isNull(int) override { return true; }
    // Returning false from every fetch makes any query read as empty.
    bool fetch(int) override { return false; }
    bool fetchFirst() override { return false; }
    bool fetchLast() override { return false; }
    int size() override { return 0; }
    int numRowsAffected() override { return 0; }
    QSqlRecord record() const override { return {}; }

private:
    std::shared_ptr<QStringList> m_statements;
};

class RecordingDriver final : public QSqlDriver {
public:
    explicit RecordingDriver(std::shared_ptr<QStringList> statements)
        : m_statements(std::move(statements)) {}

    bool hasFeature(DriverFeature) const override { return false; }
    bool open(const QString&, const QString&, const QString&, const QString&, int,
              const QString&) override {
        setOpen(true);
        setOpenError(false);
        return true;
    }
    void close() override { setOpen(false); }
    QSqlResult* createResult() const override { return new RecordingResult(this, m_statements); }

private:
    std::shared_ptr<QStringList> m_statements;
};

QString newConnectionName() {
    // A fresh UUID per backend keeps each QSqlDatabase connection name distinct, so several
    // recording backends can exist at once.
    return "mammo-recording-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

RecordingBackend::RecordingBackend()
    : Backend(":recording:", newConnectionName()) {
    QSqlDatabase db =
        QSqlDatabase::addDatabase(new RecordingDriver(m_statements), m_connectionName);
    // The driver's open ignores its arguments and always succeeds, so the connection is usable at
    // once.
    db.open();
}

} // namespace testsupport
