#pragma once

#include "server/procedures/StoredTime.h"

#include <QList>
#include <QString>
#include <QVariant>

// The section's charges as its slips and ledgers show them.

namespace server {

class ProcedureContext;

// One charge the section posted on an account (a negative amount reverses
// an earlier one), described as the slip describes it: an exam by its name,
// a doctor's fee as "(PF) DR. LAST, FIRST", else the bare code.
struct SectionCharge {
    QString refNum;
    StoredTime chargeDate;
    QString itemId;
    QString description;
    QVariant quantity; // null when none was given
    qint64 cents = 0;
    QString userId;
};

// How a line's item is described where ITEM_COLUMN holds its code and
// IS_FEE tells a doctor's fee: the expression, over the catalogue joined as
// "o" and the doctors as "d" by the joins given with it.
struct ItemDescription {
    QString expression;
    QString joins;
};
ItemDescription itemDescription(const QString& itemColumn, const QString& isFee);

// The charges SECTION posted (its exams, and the doctors' fees it charged)
// on the account ID_NUM, in the order they were posted.
QList<SectionCharge> sectionChargesOfAccount(ProcedureContext& ctx, const QString& idNum,
                                             const QString& section);
// The same under one slip reference.
QList<SectionCharge> sectionChargesOfSlip(ProcedureContext& ctx, const QString& refNum,
                                          const QString& section);

// Cents as the lists write money: "1500.00", "-250.50".
QString moneyText(qint64 cents);
// A stored amount in whole cents.
qint64 centsOf(const QVariant& amount);
// A stored quantity as written on a slip: "1", "2.5"; "" for none.
QString quantityText(const QVariant& quantity);

} // namespace server
