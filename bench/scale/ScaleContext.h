#pragma once

#include "bench/scale/ScaleClock.h"
#include "bench/scale/ScaleNames.h"
#include "bench/scale/ScaleOptions.h"
#include "bench/scale/ScaleRandom.h"
#include "bench/scale/ScaleText.h"

#include "server/BulkLoader.h"

#include <string>
#include <vector>

namespace server {
class Backend;
}

namespace scale {

// A text, or NULL when it is empty.
inline server::BulkValue orNull(std::string_view text) {
    return text.empty() ? server::BulkValue() : server::BulkValue(text);
}

// A patient of the master file or a walk-in: names as ranks and indexes into
// ScaleNames, so a million of them stay small.
struct Person {
    qint32 surname = 0;
    qint32 middle = -1; // a surname's rank; -1: no middle name
    qint32 given = 0;   // among the given names of the person's sex
    QDate birth;        // invalid: the birth date is not on record
    qint16 statedAge = 0;
    bool female = true;

    int ageOn(const QDate& day) const;
};

struct WalkIn {
    Person person;
    qint64 registered = 0;
};

// An admission; a time of -1 is one that has not happened.
struct Admission {
    qint32 patient = 0;
    qint64 admitted = 0;
    qint64 discharged = -1;
    qint64 billed = -1;
    qint32 room = 0;
    qint32 doctor = 0;
    bool special = false; // admission type 9, priced at RateF

    // Until when charges may be posted: the stay's end or the bill, or now.
    qint64 chargeableUntil(qint64 now) const;
};

struct Visit {
    qint32 patient = 0;
    qint64 visited = 0;
    qint64 released = -1;
    qint32 doctor = 0;
};

struct Room {
    std::string id;
    int roomClass = 0; // index of roomClasses(), and so of RateA..RateF
};

struct Doctor {
    std::string id;
    Person person;
};

// One request line of the section, numbered by its place (RequestNum = index + 1).
struct RequestRecord {
    enum class Payer : quint8 { Admission, Visit, WalkIn, CashPatient };
    qint64 time = 0;
    qint32 payer = 0; // index of the admission, visit, walk-in or patient
    Payer payerKind = Payer::Admission;
    qint16 item = -1; // index of exams(); -1 for a doctor's fee
    char status = 'N';
};

// What the families of tables share: the options, the clock, the names, the
// loader, and what each family made for the families after it. A family
// reads what the families before it left here, and leaves what the ones
// after it need.
class ScaleContext {
public:
    ScaleContext(server::Backend& backend, server::BulkLoader& loader, const ScaleOptions& options);

    const ScaleOptions& options() const { return m_options; }
    const ScaleSizes& sizes() const { return m_sizes; }
    const ScaleClock& clock() const { return m_clock; }
    const ScaleNames& names() const { return ScaleNames::instance(); }
    server::Backend& backend() { return m_backend; }

    // The family's own random stream.
    ScaleRandom random(std::string_view family) const { return {m_options.seed, family}; }

    // Opens a table for the family being filled (see server::BulkLoader).
    server::BulkTable& table(const QString& name, const QStringList& columns);
    // The tables opened since the last call, for the progress report.
    std::vector<server::BulkTable*> takeOpenedTables();

    // Identifiers as the hospital system writes them: numbers of one width,
    // so their text order is their order, up to tens of millions.
    static ScaleText hospNum(qint64 patient) { return ScaleText() << 10'000'001 + patient; }
    static ScaleText admissionNum(qint64 admission) {
        return ScaleText() << 20'000'001 + admission;
    }
    static ScaleText visitNum(qint64 visit) { return ScaleText("OP") << 30'000'001 + visit; }
    static ScaleText walkInNum(qint64 walkIn) { return ScaleText("W") << walkIn + 1; }
    // A registered patient paying cash stands in the requests as "T" + number + "C".
    static ScaleText cashPatientNum(qint64 patient) {
        return ScaleText("T") << hospNum(patient).view() << 'C';
    }

    // "LAST, FIRST MIDDLE", as assessments and receipts are made out.
    ScaleText fullName(const Person& person) const;
    std::string_view surname(const Person& person) const;
    std::string_view givenName(const Person& person) const;
    std::string_view middleName(const Person& person) const;

    // Made by the reference family.
    std::vector<std::string> zipCodes;
    std::vector<Room> rooms;
    std::vector<Doctor> doctors; // the radiologists first
    int radiologists = 0;
    // Made by the people families.
    std::vector<Person> patients;
    std::vector<WalkIn> walkIns;
    std::vector<Admission> admissions;
    std::vector<Visit> visits;
    // Made by the request family; the counters go on from the last numbers.
    std::vector<RequestRecord> requests;
    qint64 lastSlip = 0;
    qint64 lastAssessment = 0;
    qint64 lastFileNumber = 0;

private:
    server::Backend& m_backend;
    server::BulkLoader& m_loader;
    ScaleOptions m_options;
    ScaleSizes m_sizes;
    ScaleClock m_clock;
    std::vector<server::BulkTable*> m_opened;
};

} // namespace scale
