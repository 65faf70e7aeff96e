#pragma once

#include "reportengine/ReportDefinition.h"

#include <QHash>
#include <QSet>

namespace reportengine {

// Checks a definition as a whole once it is read: everything it names
// exists, once; no formula uses itself; and no expression, with the formulas
// it uses written out in it, nests deeper or runs longer than the engine
// reads (server::limits), so rendering can neither exhaust the stack nor
// multiply the work without end. Lookups go by name through hashes, so the
// check grows with the size of the file. Throws ReportError naming the file
// and the line.
class DefinitionCheck {
public:
    DefinitionCheck(const ReportDefinition& definition, QString fileName);
    void run();

private:
    // How an expression stands once the formulas it uses are written out in it.
    struct WrittenOut {
        int depth = 0;
        qsizetype length = 0;
    };

    template <typename T> QHash<QString, const T*> index(const QList<T>& list, const QString& what);
    void checkQueryText(const QueryDef& query);
    void checkReferences(const Expression& expression, int line);
    WrittenOut writtenOut(const FormulaDef& formula);
    WrittenOut measure(const Expression& expression, qsizetype length, int line);
    [[noreturn]] void fail(const QString& problem, int line) const;

    const ReportDefinition& m_def;
    QString m_fileName;
    QHash<QString, const ParameterDef*> m_parameters;
    QHash<QString, const TableDef*> m_tables;
    QHash<QString, const QueryDef*> m_queries;
    QHash<QString, const FormulaDef*> m_formulas;
    QHash<QString, const TotalDef*> m_totals;
    QHash<QString, const GroupDef*> m_groups;
    QHash<const QueryDef*, QSet<QString>> m_columns; // upper-cased
    QHash<QString, WrittenOut> m_writtenOut;         // by formula, once measured
    QSet<QString> m_expanding;                       // formulas being measured
};

} // namespace reportengine
