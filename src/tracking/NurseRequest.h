#pragma once

#include "src/charges/ChargeEntryWindow.h"

#include <QString>
#include <QVariantList>

namespace data {
class Recordset;
}

namespace tracking {

// The columns of the nurse request list, by position (0 is the list's fixed
// column).
enum NurseColumn {
    HospNum = 1,
    IdNum = 2,
    LastName = 3,
    FirstName = 4,
    MiddleName = 5,
    ExamCode = 6,
    ExamName = 7,
    Amount = 8, // the request's total amount
    RequestDate = 9,
    Address1 = 10,
    Address2 = 11,
    Address3 = 12,
    Sex = 13,
    CivilStatus = 14,
    BirthDate = 15,
    Age = 16,
    AdmissionDate = 17,
    Room = 18,
    DoctorCode = 19,
    DoctorName = 20,
    Quantity = 21,
    Remarks = 22,
    PatientType = 23,
    RequestingNurse = 25,
    Station = 28,
    Stat = 29,
};

// One row of the nurse request list.
class NurseRequest {
public:
    NurseRequest() = default;
    // The record's current row.
    static NurseRequest fromRecord(const data::Recordset& list);

    QString text(NurseColumn column) const;
    QString date(NurseColumn column) const; // "MM/dd/yyyy"; "" for none
    bool isStat() const { return text(Stat).trimmed() == "Y"; }
    bool isInpatient() const { return text(PatientType) == "I"; }

private:
    QVariantList m_values; // by list column, from 1
};

// The index of the civil status box for a code "0" to "5"; -1 for any other.
int civilStatusIndex(const QString& code);

// How a handed-over request is priced. The list delivers the request's total
// amount: the price is the amount over the quantity, the amount the price
// times the quantity, and a quantity of 0 or none is taken as 1.
struct NurseLine {
    QString price, quantity, amount;
    std::optional<bool> holiday; // inpatients only
};
NurseLine nurseLine(const NurseRequest& request, const QString& clientCode);

// The patient and line an entry window takes over.
charges::ChargeEntryWindow::HandOver handOver(const NurseRequest& request,
                                              const QString& clientCode);

// The request form's parameter values, in order.
QVariantList requestFormValues(const NurseRequest& request, const QString& clientCode,
                               const QString& hospitalName, const QString& hospitalAddress,
                               const QString& employeeName);

} // namespace tracking
