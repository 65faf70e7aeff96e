#include "app/ScaleCommand.h"
#include "app/UserCommands.h"

#include "bench/scale/ScaleData.h"
#include "server/Backend.h"
#include "server/Error.h"
#include "server/Migrations.h"

#include <QLocale>

namespace app {

namespace {

// The options of the command, read from the words after the target.
scale::ScaleOptions readOptions(const QStringList& words) {
    scale::ScaleOptions options;
    for (qsizetype i = 0; i < words.size(); i += 2) {
        const QString& name = words[i];
        if (i + 1 >= words.size())
            throw server::Error("The option " + name + " needs a value.");
        const QString& value = words[i + 1];
        bool ok = false;
        if (name == "--patients") {
            options.patients = value.toLongLong(&ok);
        } else if (name == "--years") {
            options.years = value.toInt(&ok);
        } else if (name == "--seed") {
            options.seed = value.toULongLong(&ok);
        } else if (name == "--today") {
            options.today = QDate::fromString(value, "yyyy-MM-dd");
            ok = options.today.isValid();
        } else {
            throw server::Error("The scale command has no option " + name + ".");
        }
        if (!ok)
            throw server::Error("The value of " + name + ", '" + value + "', is not " +
                                (name == "--today" ? "a date yyyy-MM-dd." : "a whole number."));
    }
    if (const QString fault = options.fault(); !fault.isEmpty())
        throw server::Error(fault);
    return options;
}

QString count(qint64 n) {
    return QLocale(QLocale::English).toString(n);
}

} // namespace

int runScaleCommand(const QString& target, const QStringList& words, QTextStream& out,
                    QTextStream& err) {
    const scale::ScaleOptions options = readOptions(words);
    auto backend = server::Backend::open(target, server::Backend::Mode::CreateIfMissing);
    server::migrate(*backend);
    err << "Filling " << count(options.patients) << " patients over " << options.years
        << " year(s) up to " << options.today.toString("yyyy-MM-dd") << ", seed " << options.seed
        << ":\n";
    err.flush();
    const scale::ScaleSummary summary =
        scale::fillScaleData(*backend, options, [&err](const scale::TableFill& fill) {
            err << "  " << fill.table.leftJustified(38);
            if (fill.rows > 0)
                err << count(fill.rows).rightJustified(11) << " rows";
            else
                err << QString(16, ' ');
            err << QString::number(fill.seconds, 'f', 1).rightJustified(8) << " s";
            if (fill.rows > 0 && fill.seconds > 0)
                err << count(qint64(double(fill.rows) / fill.seconds)).rightJustified(11)
                    << " rows/s";
            err << '\n';
            err.flush();
        });
    setDemoPasswords(*backend);

    qint64 rows = 0;
    for (const scale::TableFill& fill : summary.tables)
        rows += fill.rows;
    out << "Scale data filled: " << count(rows) << " rows in "
        << QString::number(summary.seconds, 'f', 1) << " s.\n"
        << "Most common surname: " << summary.commonSurname
        << "; no name begins with: " << summary.noSuchName << ".\n"
        << "The demonstration users and passwords of README.md log in.\n";
    return 0;
}

} // namespace app
