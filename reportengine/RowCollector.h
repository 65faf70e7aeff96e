#pragma once

#include "reportengine/ReportDefinition.h"
#include "reportengine/ReportRows.h"

#include <QHash>
#include <QVariant>

namespace reportengine {

// An item of a band as it printed once: the printed text and, for a field,
// the value it was written from.
struct PrintedItem {
    const ItemDef* item = nullptr;
    QVariant value;
    QString text;
};

// Gathers the rows of a report (ReportRows) while the renderer places its
// bands. The columns and their headings come from the definition: the
// detail band's fields, and the line of the page header (or else the report
// header) whose texts stand above most of them. An item of the other bands
// goes to the column under the edge its text is aligned to, as a total
// aligned right stands under the amounts it adds up.
class RowCollector {
public:
    explicit RowCollector(const ReportDefinition& definition);

    // The report header or the page header of the first page.
    void addPreamble(const BandDef& band, const QList<PrintedItem>& items);
    // A group header, detail, group footer or report footer where it printed.
    void addBand(ReportRow::Kind kind, int level, const QList<PrintedItem>& items);

    ReportRows take(const QString& title);

private:
    struct Column {
        qreal left = 0;
        qreal right = 0;
    };

    void findHeadings(const ReportDefinition& definition);
    // The columns the items of a line go to, given where their texts stand
    // (the edge they are aligned to, or their middle when centred): the
    // closest pairs of item and column first, each column to one item; -1
    // for an item left over when every column is taken.
    QList<int> columnsFor(const QList<qreal>& anchors) const;
    int nearestColumn(qreal anchor) const;
    // How far x stands beside a column (0 within it).
    qreal distance(int column, qreal x) const;

    const ReportDefinition& m_definition;
    QList<Column> m_columns;
    QHash<const ItemDef*, int> m_detailColumn;
    const BandDef* m_headingBand = nullptr;
    qreal m_headingTop = 0;
    bool m_preambleDone = false;
    ReportRows m_rows;
};

// The cell an item prints: a number where a field's value is a number (with
// a number format, or none), a date where it is a date (or a date format
// reads it as one), else its printed text.
RowCell cellOf(const PrintedItem& printed);

} // namespace reportengine
