/*
 * Holds the plain calculations of the shared records and the context: ages from birth dates, the
 * end of an admission's charge window, the tables each family opens, and the texts of names.
 */
#include "bench/scale/ScaleContext.h"

namespace scale {

int Person::ageOn(const QDate& day) const {
    if (!birth.isValid())
        return statedAge;
    int age = day.year() - birth.year();
    // The difference of years drops by one while the birthday is still ahead in that year; the
    // month decides first, then the day.
    if (day.month() < birth.month() || (day.month() == birth.month() && day.day() < birth.day()))
        --age;
    return age;
}

qint64 Admission::chargeableUntil(qint64 now) const {
    // Times of -1 are skipped. Example: now 1000, discharged 800 and billed 900 give 800.
    qint64 until = now;
    if (discharged >= 0)
        until = std::min(until, discharged);
    if (billed >= 0)
        until = std::min(until, billed);
    return until;
}

ScaleContext::ScaleContext(server::Backend& backend, server::BulkLoader& loader,
                           const ScaleOptions& options)
    : m_backend(backend)
    , m_loader(loader)
    , m_options(options)
    , m_sizes(options.patients)
    , m_clock(options.today, options.years) {}

server::BulkTable& ScaleContext::table(const QString& name, const QStringList& columns) {
    server::BulkTable& opened = m_loader.table(name, columns);
    // Kept so that takeOpenedTables can report this family's tables.
    m_opened.push_back(&opened);
    return opened;
}

std::vector<server::BulkTable*> ScaleContext::takeOpenedTables() {
    // Leaves the list empty, so each table is reported only once.
    return std::exchange(m_opened, {});
}

std::string_view ScaleContext::surname(const Person& person) const {
    return names().surname(person.surname);
}

std::string_view ScaleContext::givenName(const Person& person) const {
    return names().givenName(person.female, person.given);
}

std::string_view ScaleContext::middleName(const Person& person) const {
    return person.middle < 0 ? std::string_view() : names().surname(person.middle);
}

ScaleText ScaleContext::fullName(const Person& person) const {
    ScaleText name;
    name << surname(person) << ", " << givenName(person);
    if (person.middle >= 0)
        name << ' ' << middleName(person);
    return name;
}

} // namespace scale
