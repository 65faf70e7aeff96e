#include "bench/scale/RequestPlan.h"
#include "bench/scale/ScaleCatalogue.h"
#include "bench/scale/ScaleFamilies.h"

#include <algorithm>
#include <map>

// The section's requests with all that hangs on them: the charges posted on
// the patients' accounts, the cashier's assessments and receipts, the nurse
// requests and clinic lines they came from, their results and the result
// file numbers, and the slip each clerk printed last.

namespace scale {

namespace {

using Clock = ScaleClock;
using Payer = RequestRecord::Payer;
using server::BulkValue;
using server::kBulkNull;

constexpr std::string_view kClerks[] = {"10021", "10022", "10023", "10024",
                                        "10025", "10031", "10032"};
constexpr std::string_view kSupervisors[] = {"10031", "10032"};
constexpr std::string_view kTechnologists[] = {"10051", "10052", "10053", "10054"};
constexpr std::string_view kReaders[] = {"10041", "10042", "10043"};
constexpr std::string_view kSection = "MM";
constexpr std::string_view kDoctorsFee = "MD";
constexpr std::string_view kOne = "1.00";

// Draws by weight from a list of items.
class WeightedPick {
public:
    template <typename Weight> WeightedPick(qsizetype count, Weight weight) {
        qint64 sum = 0;
        for (qsizetype i = 0; i < count; ++i)
            m_cumulative.push_back(sum += weight(i));
    }
    qsizetype operator()(ScaleRandom& random) const {
        const qint64 r = random.below(m_cumulative.back());
        return std::upper_bound(m_cumulative.cbegin(), m_cumulative.cend(), r) -
               m_cumulative.cbegin();
    }

private:
    std::vector<qint64> m_cumulative;
};

// Who an order is for, as its rows name them.
struct PayerRows {
    ScaleText idNum;
    ScaleText hospNum;
    std::string_view room;
    std::string_view station;
    const Person* person = nullptr;
    std::string_view doctor; // empty: none
    const Person* doctorPerson = nullptr;
    int rate = 0; // RateA..RateG
    bool admitted = false;
    bool walkIn = false;
    qint64 holder = 0; // the patient or walk-in, for the file numbers
};

// One line of the slip a clerk printed last.
struct DumpLine {
    qint16 item; // -1: a doctor's fee
    qint32 doctor;
    qint64 cents;
};
struct Dump {
    std::string ref;
    std::vector<DumpLine> lines;
};

class RequestWriter {
public:
    explicit RequestWriter(ScaleContext& context)
        : m_context(context)
        , m_clock(context.clock())
        , m_random(context.random("requests"))
        , m_sectionExam(kSectionExams, [](qsizetype i) { return exams()[std::size_t(i)].weight; })
        , m_otherExam(qsizetype(exams().size()) - kSectionExams,
                      [](qsizetype i) { return exams()[std::size_t(kSectionExams + i)].weight; })
        , m_reading(qsizetype(readings().size()),
                    [](qsizetype i) { return readings()[std::size_t(i)].weight; })
        // Parents first: a result refers to its request.
        , m_requests(
              context.table("RADIOLOGY.tbMammoMaster",
                            {"RequestNum", "IdNum", "HospNum", "RefNum", "ItemID", "Quantity",
                             "Amount", "DoctorID", "PatientType", "RoomID", "ChargeType", "UserID",
                             "RequestDate", "Status", "RadTech", "CancelDate", "CancelledBy"}))
        , m_results(context.table(
              "RADIOLOGY.tbMammoResult",
              {"RequestNum",   "IdNum",         "HospNum",         "ItemID",         "ResultDate",
               "DoctorID",     "RadiologistID", "CoRadiologistID", "Interpretation", "DensityCode",
               "FindingsCode", "birad",         "UserID",          "Film1",          "Film2",
               "Film3",        "Film4",         "Film5",           "Film6",          "Film7"}))
        , m_charges(context.table("BILLING.tbPatientCharge",
                                  {"PatientType", "IdNum", "HospNum", "RefNum", "RevenueID",
                                   "ItemID", "Quantity", "Amount", "DoctorID", "UserID", "RoomID",
                                   "ChargeType", "RequestingSection", "ChargeDate"}))
        , m_assessments(
              context.table("BILLING.tbCashAssessment",
                            {"RefNum", "RevenueID", "ItemID", "PatientName", "Quantity", "Amount",
                             "RequestingSection", "UserID", "IdNum", "HospNum", "DoctorID",
                             "DoctorName", "AssessDate", "ORNumber", "PaidDate", "ItemUsed"}))
        , m_nurseRequests(
              context.table("RADIOLOGY.tbNurseRequest",
                            {"IdNum", "ItemID", "RequestDate", "HospNum", "RevenueID", "Quantity",
                             "Amount", "Remarks", "RequestingNurse", "Station", "Stat",
                             "PatientType", "Status", "RevokedBy", "RevokedDate"}))
        , m_clinicLines(context.table("PATIENT_DATA.tbOPDCommunicationFile",
                                      {"IdNum", "RequestNum", "ItemID", "HospNum", "RevenueID",
                                       "Quantity", "Amount", "RequestDate", "DoctorID", "Printed"}))
        , m_fileNumbers(context.table("RADIOLOGY.tbMammoFileNum",
                                      {"FileNum", "HospNum", "SectionID", "LastName", "FirstName",
                                       "MiddleName", "UpdatedDate"}))
        , m_patientFiled(context.patients.size(), false)
        , m_walkInFiled(context.walkIns.size(), false) {}

    void write(const std::vector<Order>& orders) {
        m_context.requests.reserve(std::size_t(m_context.sizes().requests));
        for (const Order& order : orders)
            write(order);
        writeLastSlips();
        m_context.lastSlip = m_lastSlip;
        m_context.lastAssessment = m_lastAssessment;
        m_context.lastFileNumber = m_lastFileNumber;
    }

private:
    PayerRows payerOf(const Order& order) {
        PayerRows p;
        switch (order.payerKind) {
        case Payer::Admission: {
            const Admission& a = m_context.admissions[std::size_t(order.payer)];
            const Room& room = m_context.rooms[std::size_t(a.room)];
            p.idNum = ScaleContext::admissionNum(order.payer);
            p.hospNum = ScaleContext::hospNum(a.patient);
            p.room = room.id;
            p.station = roomClasses()[std::size_t(room.roomClass)].station;
            p.person = &m_context.patients[std::size_t(a.patient)];
            p.doctor = m_context.doctors[std::size_t(a.doctor)].id;
            p.doctorPerson = &m_context.doctors[std::size_t(a.doctor)].person;
            p.rate = a.special ? 5 : room.roomClass;
            p.admitted = true;
            p.holder = a.patient;
            break;
        }
        case Payer::Visit: {
            const Visit& v = m_context.visits[std::size_t(order.payer)];
            p.idNum = ScaleContext::visitNum(order.payer);
            p.hospNum = ScaleContext::hospNum(v.patient);
            p.person = &m_context.patients[std::size_t(v.patient)];
            p.doctor = m_context.doctors[std::size_t(v.doctor)].id;
            p.doctorPerson = &m_context.doctors[std::size_t(v.doctor)].person;
            p.holder = v.patient;
            break;
        }
        case Payer::WalkIn:
            p.idNum = ScaleContext::walkInNum(order.payer);
            p.hospNum = p.idNum;
            p.person = &m_context.walkIns[std::size_t(order.payer)].person;
            p.rate = kCashRate;
            p.walkIn = true;
            p.holder = order.payer;
            break;
        case Payer::CashPatient:
            p.idNum = ScaleContext::cashPatientNum(order.payer);
            p.hospNum = ScaleContext::hospNum(order.payer);
            p.person = &m_context.patients[std::size_t(order.payer)];
            p.holder = order.payer;
            break;
        }
        if (!p.admitted)
            p.room = "OPD";
        if (p.doctor.empty() && m_random.percent(70)) {
            const Doctor& doctor = m_context.doctors[std::size_t(
                m_random.between(m_context.radiologists, qint64(m_context.doctors.size()) - 1))];
            p.doctor = doctor.id;
            p.doctorPerson = &doctor.person;
        }
        return p;
    }

    // The exams of an order, each once.
    std::vector<qint16> examsOf(const Order& order) {
        std::vector<qint16> items;
        const bool other = order.outcome == Order::Outcome::OtherDepartment;
        while (items.size() < order.exams) {
            const qint16 item =
                qint16(other ? kSectionExams + m_otherExam(m_random) : m_sectionExam(m_random));
            if (std::find(items.cbegin(), items.cend(), item) == items.cend())
                items.push_back(item);
        }
        return items;
    }

    void write(const Order& order) {
        const PayerRows payer = payerOf(order);
        const std::vector<qint16> items = examsOf(order);
        const qint32 reader = qint32(m_random.below(m_context.radiologists));
        switch (order.outcome) {
        case Order::Outcome::Saved:
            saveRequests(order, payer, items, reader);
            break;
        case Order::Outcome::Waiting:
        case Order::Outcome::Dropped:
            if (order.payerKind == Payer::Admission)
                addNurseRequests(order, payer, items);
            else if (order.payerKind == Payer::Visit)
                addClinicLines(order.time, payer, items, false);
            else
                addAssessment(order, payer, items, -1, {});
            break;
        case Order::Outcome::OtherDepartment:
            addClinicLines(order.time, payer, items,
                           m_clock.dayOf(order.time) < m_clock.todayIndex() ||
                               m_random.percent(50));
            break;
        }
    }

    qint64 price(const PayerRows& payer, qint16 item) const {
        return rateCents(exams()[std::size_t(item)], payer.rate);
    }

    // A request's state by its age: older ones mostly read, a few cancelled.
    char statusOf(qint64 t, bool fee, bool cash) {
        const qint64 age = m_clock.now() - t;
        const int r = int(m_random.below(100));
        const int cancelled = cash ? 2 : age > 2 * Clock::kDay ? 5 : 2;
        if (age < 12 * Clock::kHour)
            return 'N';
        if (r < cancelled)
            return 'R';
        if (fee)
            return 'N';
        return r < (age > 2 * Clock::kDay ? 95 : 40) ? 'Z' : 'N';
    }

    void saveRequests(const Order& order, const PayerRows& payer, const std::vector<qint16>& items,
                      qint32 reader) {
        const bool cash = order.payerKind == Payer::WalkIn || order.payerKind == Payer::CashPatient;
        const std::string_view user = m_random.pick(kClerks);
        std::vector<char> statuses;
        for (std::size_t i = 0; i < items.size(); ++i)
            statuses.push_back(statusOf(order.time, false, cash));
        const char feeStatus = order.fee ? statusOf(order.time, true, cash) : 'N';

        ScaleText ref;
        if (cash) {
            ref << "OR" << 1'000'000 + ++m_lastReceipt;
            addAssessment(order, payer, items, reader, ref, &statuses, feeStatus);
        } else {
            ref << 'C' << ++m_lastSlip << 'E';
            Dump& dump = m_lastSlipOf[user];
            dump.ref = std::string(ref.view());
            dump.lines.clear();
            for (qint16 item : items)
                dump.lines.push_back({item, 0, price(payer, item)});
            if (order.fee)
                dump.lines.push_back({-1, reader, kReadingFeeCents});
        }
        if (order.fromStation && order.payerKind == Payer::Admission)
            addNurseRequests(order, payer, items);
        if (order.fromStation && order.payerKind == Payer::Visit)
            addClinicLines(order.time - 5 * Clock::kMinute, payer, items, true);

        for (std::size_t i = 0; i < items.size(); ++i)
            saveLine(order, payer, ref, user, items[i], price(payer, items[i]), statuses[i]);
        if (order.fee)
            saveFee(order, payer, ref, user, reader, feeStatus);
    }

    void saveLine(const Order& order, const PayerRows& payer, const ScaleText& ref,
                  std::string_view user, qint16 item, qint64 cents, char status) {
        const Exam& exam = exams()[std::size_t(item)];
        const bool technologist = status == 'Z' || (status == 'N' && m_random.percent(50));
        const ScaleText requestNum =
            writeRequest(order, payer, ref, user, exam.code, cents, 'D', status, technologist);
        if (status == 'Z')
            addResult(order, payer, requestNum, exam);
        postCharge(order, payer, ref, user, kSection, exam.code, cents, 'D', status);
        m_context.requests.push_back({order.time, order.payer, order.payerKind, item, status});
    }

    void saveFee(const Order& order, const PayerRows& payer, const ScaleText& ref,
                 std::string_view user, qint32 reader, char status) {
        const std::string_view doctor = m_context.doctors[std::size_t(reader)].id;
        writeRequest(order, payer, ref, user, doctor, kReadingFeeCents, 'P', status, false);
        postCharge(order, payer, ref, user, kDoctorsFee, doctor, kReadingFeeCents, 'P', status);
        m_context.requests.push_back({order.time, order.payer, order.payerKind, -1, status});
    }

    qint64 cancelTime(const Order& order) {
        return std::min(order.time + m_random.between(10 * Clock::kMinute, 2 * Clock::kDay),
                        m_clock.now() - 1);
    }

    ScaleText writeRequest(const Order& order, const PayerRows& payer, const ScaleText& ref,
                           std::string_view user, std::string_view item, qint64 cents, char kind,
                           char status, bool technologist) {
        ScaleText requestNum;
        requestNum.padded(qint64(m_context.requests.size()) + 1, 8);
        const bool cancelled = status == 'R';
        m_requests.add({requestNum, payer.idNum, payer.hospNum, ref, item, kOne,
                        ScaleText().money(cents), orNull(payer.doctor),
                        std::string_view(payer.admitted ? "I" : "O"), payer.room,
                        std::string_view(&kind, 1), user, m_clock.stamp(order.time),
                        std::string_view(&status, 1),
                        technologist ? BulkValue(m_random.pick(kTechnologists)) : kBulkNull,
                        cancelled ? BulkValue(m_clock.stamp(cancelTime(order))) : kBulkNull,
                        cancelled ? BulkValue(m_random.pick(kSupervisors)) : kBulkNull});
        return requestNum;
    }

    // A charge slip's line is posted on the account, and a cancelled one
    // reversed; a paid item was settled at the cashier instead.
    void postCharge(const Order& order, const PayerRows& payer, const ScaleText& ref,
                    std::string_view user, std::string_view revenue, std::string_view item,
                    qint64 cents, char kind, char status) {
        if (order.payerKind == Payer::WalkIn || order.payerKind == Payer::CashPatient)
            return;
        const auto post = [&](qint64 amount, qint64 when, std::string_view by) {
            m_charges.add({std::string_view(payer.admitted ? "I" : "O"), payer.idNum, payer.hospNum,
                           ref, revenue, item, kOne, ScaleText().money(amount),
                           orNull(payer.doctor), by, payer.room, std::string_view(&kind, 1),
                           kind == 'P' ? BulkValue(kSection) : kBulkNull, m_clock.stamp(when)});
        };
        post(cents, order.time, user);
        if (status == 'R')
            post(-cents, cancelTime(order), m_random.pick(kSupervisors));
    }

    void addResult(const Order& order, const PayerRows& payer, const ScaleText& requestNum,
                   const Exam& exam) {
        const Reading& reading = readings()[std::size_t(m_reading(m_random))];
        const qint64 read = std::min(
            order.time + m_random.between(2 * Clock::kHour, 36 * Clock::kHour), m_clock.now() - 1);
        const bool sonography = exam.section == "H";
        ScaleText findings;
        if (m_random.percent(40))
            for (char category = '1'; category <= '7'; ++category)
                if (m_random.percent(25))
                    findings << category;
        const char density = char('1' + m_random.below(4));
        m_results.add(
            {requestNum,
             payer.idNum,
             payer.hospNum,
             exam.code,
             m_clock.stamp(read),
             orNull(payer.doctor),
             m_context.doctors[std::size_t(m_random.below(m_context.radiologists))].id,
             m_random.percent(8)
                 ? BulkValue(
                       m_context.doctors[std::size_t(m_random.below(m_context.radiologists))].id)
                 : kBulkNull,
             reading.interpretation,
             m_random.percent(5) ? std::string_view() : std::string_view(&density, 1),
             findings.view(),
             reading.birad,
             m_random.pick(kReaders),
             sonography ? kBulkNull : BulkValue(m_random.between(2, 4)),
             !sonography && m_random.percent(20) ? BulkValue(m_random.between(1, 2)) : kBulkNull,
             kBulkNull,
             kBulkNull,
             kBulkNull,
             kBulkNull,
             kBulkNull});
        if (sonography)
            addFileNumber(payer, read);
    }

    // Results of the items filed apart give their holder a file number, once.
    void addFileNumber(const PayerRows& payer, qint64 when) {
        std::vector<bool>& filed = payer.walkIn ? m_walkInFiled : m_patientFiled;
        if (filed[std::size_t(payer.holder)])
            return;
        filed[std::size_t(payer.holder)] = true;
        const Person& person = *payer.person;
        m_fileNumbers.add({ScaleText("MM-") << ++m_lastFileNumber, payer.hospNum,
                           std::string_view("H"), m_context.surname(person),
                           m_context.givenName(person), orNull(m_context.middleName(person)),
                           m_clock.stamp(when)});
    }

    // The nursing station's request for each exam: taken ("D") when the
    // order was saved, pending ("P") while it waits, revoked ("R") if dropped.
    void addNurseRequests(const Order& order, const PayerRows& payer,
                          const std::vector<qint16>& items) {
        const bool saved = order.outcome == Order::Outcome::Saved;
        const qint64 asked = saved ? order.time - 45 * Clock::kMinute : order.time;
        const std::string_view status = saved                                      ? "D"
                                        : order.outcome == Order::Outcome::Waiting ? "P"
                                                                                   : "R";
        const bool revoked = status == "R";
        const std::string_view nurse = m_random.pick(nurses());
        const std::string_view remarks = m_random.pick(nurseRemarks());
        const bool stat = m_random.percent(10);
        for (qint16 item : items) {
            const Exam& exam = exams()[std::size_t(item)];
            m_nurseRequests.add(
                {payer.idNum, exam.code, m_clock.stamp(asked), payer.hospNum, exam.revenue, kOne,
                 ScaleText().money(price(payer, item)), orNull(remarks), nurse, payer.station,
                 std::string_view(stat ? "Y" : "N"), std::string_view("I"), status,
                 revoked ? BulkValue(nurse) : kBulkNull,
                 revoked
                     ? BulkValue(m_clock.stamp(std::min(asked + Clock::kHour, m_clock.now() - 1)))
                     : kBulkNull});
        }
    }

    // The clinic's lines of one request, at the outpatient rate; printed once
    // the section (or the department) has taken them.
    void addClinicLines(qint64 t, const PayerRows& payer, const std::vector<qint16>& items,
                        bool printed) {
        const ScaleText requestNum = ScaleText() << 70'000'000 + ++m_lastClinicRequest;
        for (qint16 item : items) {
            const Exam& exam = exams()[std::size_t(item)];
            m_clinicLines.add({payer.idNum, requestNum, exam.code, payer.hospNum, exam.revenue,
                               kOne, ScaleText().money(rateCents(exam, 0)), m_clock.stamp(t),
                               orNull(payer.doctor),
                               printed ? BulkValue(std::string_view("Y")) : kBulkNull});
        }
    }

    // The cashier's assessment of a cash order: paid under RECEIPT (none: not
    // paid), and used by a saved request unless that request was cancelled.
    void addAssessment(const Order& order, const PayerRows& payer, const std::vector<qint16>& items,
                       qint32 reader, const ScaleText& receipt,
                       const std::vector<char>* statuses = nullptr, char feeStatus = 'N') {
        const bool saved = order.outcome == Order::Outcome::Saved;
        const bool paid = saved || order.outcome == Order::Outcome::Waiting;
        ScaleText ownReceipt;
        if (paid && receipt.empty())
            ownReceipt << "OR" << 1'000'000 + ++m_lastReceipt;
        const ScaleText& orNumber = receipt.empty() ? ownReceipt : receipt;
        const ScaleText number = ScaleText("MM") << ++m_lastAssessment;
        const ScaleText name = m_context.fullName(*payer.person);
        const std::string_view user = m_random.pick(kClerks);
        const qint64 assessed = order.time - 50 * Clock::kMinute;
        const qint64 paidAt = order.time - 25 * Clock::kMinute;
        const auto used = [&](char status) {
            return !saved ? kBulkNull : BulkValue(std::string_view(status == 'R' ? "" : "Y"));
        };
        const auto line = [&](std::string_view revenue, std::string_view item, qint64 cents,
                              std::string_view section, std::string_view doctor,
                              const Person* doctorPerson, BulkValue itemUsed) {
            const ScaleText doctorName =
                doctorPerson ? m_context.fullName(*doctorPerson) : ScaleText();
            m_assessments.add({number, revenue, item, name, kOne, ScaleText().money(cents),
                               orNull(section), user, payer.idNum, payer.hospNum, orNull(doctor),
                               orNull(doctorName), m_clock.stamp(assessed), orNull(orNumber),
                               paid ? BulkValue(m_clock.stamp(paidAt)) : kBulkNull, itemUsed});
        };
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Exam& exam = exams()[std::size_t(items[i])];
            line(exam.revenue, exam.code, price(payer, items[i]), {}, payer.doctor,
                 payer.doctorPerson, used(statuses ? (*statuses)[i] : 'N'));
        }
        if (order.fee && saved) {
            const Doctor& doctor = m_context.doctors[std::size_t(reader)];
            line(kDoctorsFee, doctor.id, kReadingFeeCents, kSection, doctor.id, &doctor.person,
                 used(feeStatus));
        }
    }

    // The charge slip dump keeps the lines of the last slip each clerk printed.
    void writeLastSlips() {
        server::BulkTable& dump = m_context.table(
            "REPORTS.tbChargeSlip", {"UserID", "RefNum", "ItemID", "Description", "Quantity",
                                     "Price", "Amount", "Remarks", "LineNo"});
        for (const auto& [user, slip] : m_lastSlipOf) {
            qint64 lineNo = 0;
            for (const DumpLine& line : slip.lines) {
                const bool fee = line.item < 0;
                const Doctor& doctor = m_context.doctors[std::size_t(line.doctor)];
                const ScaleText description = fee ? ScaleText("PROFESSIONAL FEE - ")
                                                        << m_context.fullName(doctor.person).view()
                                                  : ScaleText(exams()[std::size_t(line.item)].name);
                dump.add({user, std::string_view(slip.ref),
                          fee ? std::string_view(doctor.id) : exams()[std::size_t(line.item)].code,
                          description, kOne,
                          fee ? kBulkNull : BulkValue(ScaleText().money(line.cents)),
                          ScaleText().money(line.cents), kBulkNull, ++lineNo});
            }
        }
    }

    ScaleContext& m_context;
    const ScaleClock& m_clock;
    ScaleRandom m_random;
    WeightedPick m_sectionExam;
    WeightedPick m_otherExam;
    WeightedPick m_reading;
    server::BulkTable& m_requests;
    server::BulkTable& m_results;
    server::BulkTable& m_charges;
    server::BulkTable& m_assessments;
    server::BulkTable& m_nurseRequests;
    server::BulkTable& m_clinicLines;
    server::BulkTable& m_fileNumbers;
    std::vector<bool> m_patientFiled;
    std::vector<bool> m_walkInFiled;
    std::map<std::string_view, Dump> m_lastSlipOf;
    qint64 m_lastSlip = 0;
    qint64 m_lastReceipt = 0;
    qint64 m_lastAssessment = 0;
    qint64 m_lastClinicRequest = 0;
    qint64 m_lastFileNumber = 0;
};

} // namespace

void fillRequests(ScaleContext& context) {
    const std::vector<Order> orders = planOrders(context);
    RequestWriter(context).write(orders);
}

} // namespace scale
