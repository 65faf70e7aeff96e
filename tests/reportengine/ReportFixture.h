#pragma once

#include "reportengine/Report.h"
#include "server/Result.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

// Report definition files written for one test into a folder of their own.
class ReportFolder {
public:
    QString write(const QString& name, const QString& definition) const {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        file.write(definition.toUtf8());
        return path;
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// A report around a few parts, with the usual page set-up.
inline QString reportXml(const QString& body, const QString& page = "<page size=\"Letter\"/>") {
    return "<?xml version=\"1.0\"?>\n<report title=\"Test\">\n" + page + "\n" + body +
           "\n</report>\n";
}

// Rows of a result built in the test.
inline server::Result rows(const QStringList& columns, const QList<QVariantList>& values) {
    server::Result r;
    r.columns = columns;
    for (const QVariantList& v : values)
        r.rows << server::Row(v.begin(), v.end());
    return r;
}

// A report of its own lines, run on rows given by the test: a query gets the
// rows of the first key its command text contains.
inline std::shared_ptr<reportengine::Report>
openWithRows(const ReportFolder& folder, const QString& body,
             const QHash<QString, server::Result>& results) {
    auto report = reportengine::Report::open(folder.write("r.rpt", reportXml(body)));
    report->setQueryRunner([results](const QString& text, const QString&) {
        for (auto it = results.begin(); it != results.end(); ++it)
            if (text.contains(it.key()))
                return it.value();
        return server::Result{};
    });
    return report;
}

} // namespace testsupport
