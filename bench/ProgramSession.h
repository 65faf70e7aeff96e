#pragma once

#include "bench/RawEngine.h"
#include "src/data/SharedComponents.h"

#include <memory>

namespace data {
class Connection;
}

namespace bench {

// The program's side of one database: the session connection the windows
// send their command text through (over the embedded server), the logged-in
// session component the monitors read it from, and the engine under it.
class ProgramSession final : public data::ICurrentUser {
public:
    // Opens TARGET (a folder or a postgresql:// URL) as the log-in does.
    explicit ProgramSession(const QString& target);
    ~ProgramSession() override;
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    data::Connection& connection() { return *m_connection; }
    RawEngine& engine() { return *m_engine; }
    QString backendName() const { return m_engine->name(); }

    // Puts this session in place as the running program's session, for the
    // code that reads it from there (charge slips, monitors).
    void makeCurrent();

    // The session component.
    void setPasswordDeptCode(const QString&) override {}
    void sethwndParentForm(QWidget*) override {}
    void ShowMain() override {}
    bool Connected() const override { return true; }
    data::Connection& SQLConnection() override { return *m_connection; }
    bool HAVE_RIGHTS(const QString&) override { return true; }
    QString ServerName() const override { return m_target; }
    QString UserID() const override { return "10031"; }
    QString ServerPassword() const override { return {}; }
    QString EmployeeCode() const override { return "10031"; }
    QString EmployeeName() const override { return "BENCH, CLERK"; }

private:
    QString m_target;
    std::unique_ptr<data::Connection> m_connection;
    std::unique_ptr<RawEngine> m_engine;
};

} // namespace bench
