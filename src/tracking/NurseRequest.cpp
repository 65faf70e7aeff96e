/*
 * Turns one row of the nurse request list into the values used for charge entry and for the
 * printed request form. fromRecord copies the row's fields into a NurseRequest, whose text and
 * date read them back by NurseColumn. nurseLine prices the row, handOver builds on that price to
 * fill a charge entry window's hand-over, and requestFormValues supplies the form's values. The
 * client code decides both the inpatient pricing and the form's section values.
 */
#include "src/tracking/NurseRequest.h"

#include "src/charges/ChargeRules.h"
#include "src/data/Recordset.h"

namespace tracking {

namespace {

const QString kVkt = "VKT";
constexpr double kStatSurcharge = 50;

} // namespace

// Field 0 of the row lands at index 0, which is list column 1, so each column is stored one place
// lower than its number.
NurseRequest NurseRequest::fromRecord(const data::Recordset& list) {
    NurseRequest request;
    for (int i = 0; i < list.fieldCount(); ++i)
        request.m_values << list.field(i).value();
    return request;
}

QString NurseRequest::text(NurseColumn column) const {
    // Columns count from 1 and m_values from 0. A column past the row's field count gives an empty
    // string instead of reading out of range.
    const int i = int(column) - 1;
    return i < m_values.size() ? data::valueText(m_values[i]) : QString();
}

QString NurseRequest::date(NurseColumn column) const {
    const int i = int(column) - 1;
    if (i >= m_values.size())
        return {};
    // An unnamed data::Field wraps the stored value so that the same date conversion used for
    // record fields applies here.
    return data::Field(QString(), m_values[i]).date().toString("MM/dd/yyyy");
}

int civilStatusIndex(const QString& code) {
    static const QStringList codes{"0", "1", "2", "3", "4", "5"};
    // Surrounding blanks are ignored, so " 3" gives 3. A code not in the list gives -1 from
    // indexOf.
    return int(codes.indexOf(code.trimmed()));
}

NurseLine nurseLine(const NurseRequest& request, const QString& clientCode) {
    bool counted = false;
    // Example: Quantity "2" and Amount "300" give price 150, quantity 2 and amount 300. A blank,
    // unreadable, zero or negative quantity becomes 1, so the price then equals the amount.
    double quantity = request.text(Quantity).trimmed().toDouble(&counted);
    if (!counted || quantity <= 0)
        quantity = 1;
    const double total = request.text(Amount).trimmed().toDouble();
    NurseLine line{charges::money(total / quantity), charges::money(quantity),
                   charges::money(total), std::nullopt};
    if (!request.isInpatient())
        return line;
    // Inpatients are charged by the section's own rates, except at the one
    // client that charges the ward's price with its stat surcharge.
    if (clientCode != kVkt) {
        line.amount = charges::money(0);
        return line;
    }
    // At kVkt, a stat inpatient line of 300 becomes 350 with holiday true, while a non-stat one
    // stays at 300 with holiday false.
    line.holiday = request.isStat();
    if (request.isStat())
        line.amount = charges::money(total + kStatSurcharge);
    return line;
}

charges::ChargeEntryWindow::HandOver handOver(const NurseRequest& request,
                                              const QString& clientCode) {
    const NurseLine line = nurseLine(request, clientCode);
    charges::ChargeEntryWindow::HandOver out;
    out.hospNum = request.text(HospNum);
    out.idNum = request.text(IdNum);
    out.lastName = request.text(LastName);
    out.firstName = request.text(FirstName);
    out.middleName = request.text(MiddleName);
    out.room = request.text(Room);
    if (request.isInpatient())
        out.admissionDate = request.date(AdmissionDate);
    out.birthDate = request.date(BirthDate);
    out.age = request.text(Age);
    out.address =
        request.text(Address1) + ", " + request.text(Address2) + ", " + request.text(Address3);
    out.civilStatus = civilStatusIndex(request.text(CivilStatus));
    out.sex = request.text(Sex);
    out.doctorId = request.text(DoctorCode);
    out.doctorName = request.text(DoctorName);
    out.code = request.text(ExamCode);
    out.exam = request.text(ExamName);
    out.price = line.price;
    out.quantity = line.quantity;
    out.amount = line.amount;
    out.holiday = line.holiday;
    return out;
}

QVariantList requestFormValues(const NurseRequest& request, const QString& clientCode,
                               const QString& hospitalName, const QString& hospitalAddress,
                               const QString& employeeName) {
    // The kVkt client gets six values ending in "VK"; any other client gets seven, ending in "MM"
    // and then the hospital number.
    QVariantList values{hospitalName, hospitalAddress, employeeName, request.text(IdNum),
                        request.text(Station)};
    if (clientCode == kVkt)
        values << "VK";
    else
        values << "MM" << request.text(HospNum);
    return values;
}

} // namespace tracking
