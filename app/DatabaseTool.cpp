#include "app/DatabaseTool.h"
#include "app/ScaleCommand.h"
#include "app/UserCommands.h"

#include "server/Backend.h"
#include "server/EmbeddedSession.h"
#include "server/Error.h"
#include "server/Migrations.h"
#include "server/PostgresAddress.h"
#include "server/demo/DemoData.h"
#include "src/data/Field.h"

#include <QDir>
#include <QStandardPaths>

namespace app {

namespace {

const char* const kHelp = R"(Usage: mammo-db COMMAND TARGET [options]

The database tool of the mammography section.

TARGET is one of
  a folder                 the embedded database (one SQLite file per logical database)
  @demo                    the embedded demo database of this user (%1)
  postgresql://user:password@host:port/database
                           a PostgreSQL database shared by several workstations
                           (?host=/socket/folder selects a unix socket; the
                           password may also be given as ?password=, or left
                           out and taken from PGPASSWORD or ~/.pgpass)

Commands
  create TARGET [--demo]   create the section's databases (or bring them up to date);
                           --demo fills a new database with demonstration data
  upgrade TARGET           apply the schema changes a database has not seen yet
  sql TARGET "TEXT" [--csv]
                           run command text exactly as the client sends it, e.g.
                           mammo-db sql @demo "select * from PATIENT_DATA..tbHospitalInfo"
                           and print the rows as a table (or CSV with --csv)
  scale TARGET [--patients N] [--years Y] [--seed S] [--today yyyy-MM-dd]
                           create a new database and fill it with hospital-scale data
                           (by default 1 000 000 patients over 5 years up to today,
                           seed 1; progress on standard error; docs/scale-data.md)
  version TARGET           print the schema version of the database
  --help                   this text

Errors go to standard error and the exit status is 1.
)";

QString resolveTarget(const QString& target) {
    server::requireFolderOrPostgresAddress(target);
    return target == "@demo" ? defaultDemoFolder() : target;
}

QString csvField(const QString& text) {
    if (!text.contains(',') && !text.contains('"') && !text.contains('\n'))
        return text;
    QString escaped = text;
    escaped.replace('"', "\"\"");
    return '"' + escaped + '"';
}

void printTable(const server::Result& r, QTextStream& out) {
    QList<int> widths;
    for (const QString& c : r.columns)
        widths << int(c.size());
    QList<QStringList> cells;
    for (const server::Row& row : r.rows) {
        QStringList line;
        for (int i = 0; i < row.size(); ++i) {
            const QString text = row[i].isNull() ? QString("NULL") : data::valueText(row[i]);
            widths[i] = std::max(widths[i], int(text.size()));
            line << text;
        }
        cells << line;
    }
    auto print = [&](const QStringList& line) {
        QStringList padded;
        for (int i = 0; i < line.size(); ++i)
            padded << line[i].leftJustified(widths[i]);
        out << padded.join(" | ").trimmed() << '\n';
    };
    print(r.columns);
    QStringList rule;
    for (int w : widths)
        rule << QString(w, '-');
    out << rule.join("-+-") << '\n';
    for (const QStringList& line : cells)
        print(line);
    out << "(" << r.rows.size() << (r.rows.size() == 1 ? " row)" : " rows)") << '\n';
}

void printCsv(const server::Result& r, QTextStream& out) {
    QStringList header;
    for (const QString& c : r.columns)
        header << csvField(c);
    out << header.join(',') << '\n';
    for (const server::Row& row : r.rows) {
        QStringList line;
        for (const QVariant& v : row)
            line << csvField(data::valueText(v));
        out << line.join(',') << '\n';
    }
}

int create(const QString& target, bool demo, QTextStream& out) {
    auto backend = server::Backend::open(target, server::Backend::Mode::CreateIfMissing);
    const int applied = server::migrate(*backend);
    out << "Schema version " << server::schemaVersion(*backend) << " (" << applied
        << " change(s) applied).\n";
    if (demo) {
        const bool empty =
            backend->scalar("SELECT COUNT(*) FROM PATIENT_DATA.tbHospitalInfo").toInt() == 0;
        if (empty) {
            server::loadDemoData(*backend);
            setDemoPasswords(*backend);
            out << "Demonstration data loaded.\n";
        } else {
            out << "The database already holds data; no demonstration data was loaded.\n";
        }
    }
    return 0;
}

} // namespace

QString defaultDemoFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath("mammo/demo");
}

int runDatabaseTool(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QStringList args = arguments.mid(1);
    const bool csv = args.removeAll("--csv") > 0;
    const bool demo = args.removeAll("--demo") > 0;
    if (args.isEmpty() || args.contains("--help") || args.contains("-h")) {
        out << QString(kHelp).arg(QDir::toNativeSeparators(defaultDemoFolder()))
            << userCommandsHelp();
        return args.isEmpty() ? 1 : 0;
    }
    const QString command = args.takeFirst();
    if (args.isEmpty()) {
        err << "mammo-db: " << shownArguments({command})
            << " needs a TARGET (see mammo-db --help).\n";
        return 1;
    }
    const QString targetWord = args.takeFirst();
    try {
        const QString target = resolveTarget(targetWord);
        if (command == "create" && args.isEmpty())
            return create(target, demo, out);
        if (command == "upgrade" && args.isEmpty()) {
            auto backend = server::Backend::open(target, server::Backend::Mode::OpenExisting);
            const int applied = server::migrate(*backend);
            out << "Schema version " << server::schemaVersion(*backend) << " (" << applied
                << " change(s) applied).\n";
            return 0;
        }
        if (command == "version" && args.isEmpty()) {
            auto backend = server::Backend::open(target, server::Backend::Mode::OpenExisting);
            out << server::schemaVersion(*backend) << '\n';
            return 0;
        }
        if (command == "scale")
            return runScaleCommand(target, args, out, err);
        if (command == "user" && !args.isEmpty()) {
            // "user ACTION TARGET ...": the action comes before the target.
            const QString action = targetWord;
            const QString userTarget = resolveTarget(args.takeFirst());
            return runUserCommand(QStringList{action} + args, userTarget, out, err);
        }
        if (command == "sql" && args.size() == 1) {
            auto session = server::EmbeddedSession::open(target);
            const server::Result r = session->run(args.first());
            if (r.columns.isEmpty())
                out << "(" << r.rowsAffected << " row(s) affected)\n";
            else if (csv)
                printCsv(r, out);
            else
                printTable(r, out);
            return 0;
        }
    } catch (const server::Error& e) {
        err << "mammo-db: " << e.description() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << "mammo-db: " << e.what() << '\n';
        return 1;
    }
    err << "mammo-db: unknown command or wrong arguments: " << shownArguments(arguments.mid(1))
        << " (see mammo-db --help).\n";
    return 1;
}

} // namespace app
