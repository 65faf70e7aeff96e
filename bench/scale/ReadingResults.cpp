/*
 * Writes everything that follows from reading one of the section's exams: the result row, its
 * version history, a performed-time row, a release row for about a third of them, and for
 * sonography the holder's file number. Every draw comes from the one ScaleRandom passed in. The
 * order of draws in add therefore decides the values of all later rows. The filed flags are sized
 * from context.patients and context.walkIns at construction, so both lists must be complete by
 * then.
 */
#include "bench/scale/ReadingResults.h"

#include <algorithm>

namespace scale {

namespace {

using server::BulkValue;
using server::kBulkNull;

} // namespace

// Readings are drawn in proportion to each template's weight.
ReadingResults::ReadingResults(ScaleContext& context, ScaleRandom& random)
    : m_context(context)
    , m_random(random)
    , m_reading(qsizetype(readings().size()),
                [](qsizetype i) { return readings()[std::size_t(i)].weight; })
    , m_results(context.table("RADIOLOGY.tbMammoResult",
                              {"RequestNum",     "IdNum",       "HospNum",       "ItemID",
                               "ResultDate",     "DoctorID",    "RadiologistID", "CoRadiologistID",
                               "Interpretation", "DensityCode", "FindingsCode",  "birad",
                               "UserID",         "Film1",       "Film2",         "Film3",
                               "Film4",          "Film5",       "Film6",         "Film7"}))
    , m_history(context.table("RADIOLOGY.tbMammoResultHistory",
                              {"RequestNum", "Version", "HospNum", "IdNum", "PatientName",
                               "Interpretation", "Exam", "FindingsCode", "birad", "ResultDate",
                               "UserID", "RecordedAt"}))
    , m_releases(
          context.table("RADIOLOGY.tbMammoFilmRelease",
                        {"RequestNum", "SectionID", "FilmsReleased", "ReleasedBy",
                         "FilmsReceivedBy", "FilmOnly", "ResultOnly", "FilmResult", "RecordedAt"}))
    , m_performed(context.table("RADIOLOGY.tbRadioDateofProcedureDone",
                                {"RequestNum", "deptid", "HospNum", "DateandTime", "RecordedAt"}))
    , m_fileNumbers(
          context.table("RADIOLOGY.tbMammoFileNum", {"FileNum", "HospNum", "SectionID", "LastName",
                                                     "FirstName", "MiddleName", "UpdatedDate"}))
    , m_patientFiled(context.patients.size(), false)
    , m_walkInFiled(context.walkIns.size(), false) {}

void ReadingResults::add(qint64 t, const PayerRows& payer, std::string_view requestNum,
                         const Exam& exam) {
    const ScaleClock& clock = m_context.clock();
    // This is the reading the result keeps. Any earlier version draws its own wording.
    const Reading& reading = readings()[std::size_t(m_reading(m_random))];
    // read is used as the result date of the result row and of every history version, whatever the
    // version's recorded time.
    const qint64 read =
        clock.laterAtOffice(m_random, t, 2 * ScaleClock::kHour, 30 * ScaleClock::kHour);
    // Each call draws anew from the first context.radiologists doctors, which are the ones given
    // the RADIOLOGY specialty.
    const auto radiologist = [&] {
        return std::string_view(
            m_context.doctors[std::size_t(m_random.below(m_context.radiologists))].id);
    };
    // Sonography uses no film; a mammogram two to four of the first size.
    const bool sonography = exam.section == "H";
    ScaleText findings; // the categories ticked (0 to 6), in ascending order
    // In 40% of results each of the seven categories is ticked with 25% chance, so even this
    // branch can tick none.
    if (m_random.percent(40))
        for (char category = '0'; category <= '6'; ++category)
            if (m_random.percent(25))
                findings << category;
    // Density is a digit from '1' to '4'.
    const char density = char('1' + m_random.below(4));
    const std::string_view reader = m_random.pick(readers());
    // Every result has its first version; one in ten was revised a few days
    // later, its first reading another.
    const Person& person = *payer.person;
    // The name is written as surname, a comma, then the given name. Both history rows and releases
    // use it.
    const ScaleText name = ScaleText(m_context.surname(person))
                           << ", " << m_context.givenName(person);
    const bool revised = m_random.percent(10);
    // All versions share the findings and the result date. Only the wording, the version number
    // and the recorded time differ.
    const auto version = [&](qint64 version, const Reading& said, qint64 when) {
        m_history.add({requestNum, version, payer.hospNum, payer.idNum, name.view(),
                       said.interpretation, exam.name, findings.view(), said.birad,
                       clock.stamp(read), reader, clock.stamp(when)});
    };
    if (revised) {
        // The first version's wording is drawn independently and may match the kept reading.
        version(1, readings()[std::size_t(m_reading(m_random))], read);
        // The revision is recorded 1 to 5 days after the reading, capped at now.
        version(2, reading,
                std::min(read + m_random.between(1, 5) * ScaleClock::kDay, clock.now()));
    } else {
        version(1, reading, read);
    }
    // A result disputed for weeks: a version every six hours, going through
    // the wordings, the last one the reading kept. No random draw, so the
    // rows after it are those of the fill without it.
    if (++m_readings % kOftenRevisedEvery == kFirstOftenRevised % kOftenRevisedEvery) {
        // m_readings counts every add call. With 1000 and 100000, the 1000th, 101000th and
        // 201000th readings and so on take this branch.
        const std::span<const Reading> wordings = readings();
        // Numbering continues after the versions already written. Versions run up to
        // kOftenRevised, with the wordings cycling by v modulo their count, and the last version
        // carries the kept reading.
        for (qint64 v = revised ? 3 : 2; v <= kOftenRevised; ++v) {
            const Reading& said =
                v == kOftenRevised ? reading : wordings[std::size_t(v) % wordings.size()];
            // Version v is recorded 6·v hours after the reading. v = 2 lands 12 hours later and v
            // = 50 lands 300 hours later, with anything past now capped at now.
            version(v, said, std::min(read + v * 6 * ScaleClock::kHour, clock.now()));
        }
    }
    // The co-radiologist appears in 8% of results, and the density is left empty in 5%. A
    // mammogram gets 2 to 4 films of the first size and, one time in five, 1 to 2 of the second.
    // Sonography leaves every film column null.
    m_results.add(
        {requestNum,
         payer.idNum,
         payer.hospNum,
         exam.code,
         clock.stamp(read),
         orNull(payer.doctor),
         radiologist(),
         m_random.percent(8) ? BulkValue(radiologist()) : kBulkNull,
         reading.interpretation,
         m_random.percent(5) ? std::string_view() : std::string_view(&density, 1),
         findings.view(),
         reading.birad,
         reader,
         sonography ? kBulkNull : BulkValue(m_random.between(2, 4)),
         !sonography && m_random.percent(20) ? BulkValue(m_random.between(1, 2)) : kBulkNull,
         kBulkNull,
         kBulkNull,
         kBulkNull,
         kBulkNull,
         kBulkNull});
    // Performed half-way between the request and the reading, to the
    // minute, and recorded when the reading was saved. No random draw.
    const qint64 performed =
        (t + std::max<qint64>(read - t, 0) / 2) / ScaleClock::kMinute * ScaleClock::kMinute;
    // Rounding down to the minute can fall before the request. For t = 10:00:30 and read =
    // 10:00:40, the midpoint 10:00:35 becomes 10:00:00, so the max with t restores 10:00:30.
    m_performed.add({requestNum, std::string_view("4"), payer.hospNum,
                     clock.stamp(std::max(performed, t)), clock.stamp(read)});
    // About a third of results are released.
    if (m_random.percent(33)) {
        // Handed to the patient, or to someone for them, a few days later.
        const qint64 released =
            std::min(read + m_random.between(1, 10) * ScaleClock::kDay, clock.now());
        // A draw of 0 gives film only, 1 gives result only, and 2 to 9 (80%) give both.
        const int what = int(m_random.below(10)); // mostly both
        // The receiver is the patient by name in 80% of releases, otherwise "REPRESENTATIVE".
        m_releases.add(
            {requestNum, std::string_view("MM"), clock.stamp(released), m_random.pick(clerks()),
             m_random.percent(80) ? name.view() : std::string_view("REPRESENTATIVE"),
             std::string_view(what == 0 ? "1" : "0"), std::string_view(what == 1 ? "1" : "0"),
             std::string_view(what >= 2 ? "1" : "0"), clock.stamp(released)});
    }
    // Only sonography results give their holder a file number.
    if (sonography)
        addFileNumber(payer, read);
}

// Gives a holder at most one file number, at the time of their first sonography reading.
void ReadingResults::addFileNumber(const PayerRows& payer, qint64 when) {
    // holder indexes context.walkIns for walk-ins and context.patients otherwise, so each kind
    // needs its own flags.
    std::vector<bool>& filed = payer.walkIn ? m_walkInFiled : m_patientFiled;
    if (filed[std::size_t(payer.holder)])
        return;
    filed[std::size_t(payer.holder)] = true;
    const Person& person = *payer.person;
    // The number is "MM-" and the incremented context counter, so with lastFileNumber at 41 the
    // row gets "MM-42". fillCounters later stores the final count in the settings row.
    m_fileNumbers.add({ScaleText("MM-") << ++m_context.lastFileNumber, payer.hospNum,
                       std::string_view("H"), m_context.surname(person),
                       m_context.givenName(person), orNull(m_context.middleName(person)),
                       m_context.clock().stamp(when)});
}

} // namespace scale
