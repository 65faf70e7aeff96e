/*
 * Fills the fixed reference tables in a set order from one "reference" random stream. Towns,
 * doctors and users draw from it, so reordering the calls changes the names they get. Along the
 * way it records in the context the zip codes, the rooms with their class indexes, the doctors and
 * the radiologist count, which later fills index into.
 */
#include "bench/scale/ScaleCatalogue.h"
#include "bench/scale/ScaleFamilies.h"
#include "bench/scale/ScalePeople.h"

#include <set>

// The hospital, its towns, rooms, doctors, exam catalogue and markups, the
// section's film sizes and reading templates, and its users with their rights.

namespace scale {

namespace {

constexpr int kTownsPerProvince = 10;
// Doctor IDs run from D0001 to D0300.
constexpr int kDoctors = 300;
// The first doctors are the radiologists. PayerRows draws referring doctors from this index
// upward, and ReadingResults draws readers from below it.
constexpr int kRadiologists = 8;

// Writes the single hospital row, keyed 1.
void addHospital(ScaleContext& context) {
    context
        .table("PATIENT_DATA.tbHospitalInfo",
               {"RowKey", "Company", "Address1", "ClientName", "OPDPassword", "TIN"})
        .add({qint64(1), std::string_view("SAN ALDEMAR REGIONAL HOSPITAL"),
              std::string_view("KM. 4 NATIONAL HIGHWAY, SAN ALDEMAR, ARDENTA"),
              std::string_view("DEMO"), std::string_view("opd2026"),
              std::string_view("007-318-442-000")});
}

// Each province gets kTownsPerProvince towns whose names are unique across all provinces.
void addTowns(ScaleContext& context, ScaleRandom& random) {
    server::BulkTable& towns =
        context.table("BUILD_FILE.tbCoAddress", {"ZipCode", "Town", "Province"});
    std::set<std::string> used;
    for (std::size_t p = 0; p < provinces().size(); ++p) {
        for (int t = 0; t < kTownsPerProvince; ++t) {
            // A name already used is drawn again, so the head and tail lists must be able to form
            // at least this many distinct names, or the loop never ends.
            std::string town;
            do
                town =
                    std::string(random.pick(townHeads())) + std::string(random.pick(townTails()));
            while (!used.insert(town).second);
            // Each province takes its own hundred and each town a step of five: province 2, town 3
            // gives 5215. With ten towns the steps stay below 100, so provinces never overlap.
            const std::string zip = std::to_string(5000 + p * 100 + std::size_t(t) * 5);
            towns.add({std::string_view(zip), std::string_view(town), provinces()[p]});
            context.zipCodes.push_back(zip);
        }
    }
}

void addRooms(ScaleContext& context) {
    server::BulkTable& rooms =
        context.table("BUILD_FILE.tbcoroom", {"RoomID", "Description", "RoomClassID", "Station"});
    for (std::size_t c = 0; c < roomClasses().size(); ++c) {
        const RoomClass& roomClass = roomClasses()[c];
        for (int i = 1; i <= roomClass.rooms; ++i) {
            // Room i of a class is the class prefix followed by i in two places.
            const ScaleText id = (ScaleText(roomClass.prefix)).padded(i, 2);
            rooms.add({id, roomClass.description, roomClass.letter, roomClass.station});
            // Rooms are kept by class index. PayerRows maps that index to the station and the rate
            // column, and the planner treats classes from 5 up as ward rooms.
            context.rooms.push_back({std::string(id.view()), int(c)});
        }
    }
}

void addDoctors(ScaleContext& context, ScaleRandom& random) {
    server::BulkTable& doctors = context.table(
        "BUILD_FILE.tbCoDoctor", {"DoctorID", "LastName", "FirstName", "MiddleName", "Specialty"});
    for (int i = 0; i < kDoctors; ++i) {
        const Person person =
            makePerson(context, random, context.names().surnameRank(random), 55, 30, 70);
        const ScaleText id = ScaleText("D").padded(i + 1, 4);
        // After the radiologists, specialties cycle through the list by doctor index modulo its
        // length.
        const std::string_view specialty =
            i < kRadiologists ? std::string_view("RADIOLOGY")
                              : doctorSpecialties()[std::size_t(i) % doctorSpecialties().size()];
        doctors.add({id, context.surname(person), context.givenName(person),
                     orNull(context.middleName(person)), specialty});
        context.doctors.push_back({std::string(id.view()), person});
    }
    context.radiologists = kRadiologists;
}

void addCatalogue(ScaleContext& context) {
    server::BulkTable& items =
        context.table("BUILD_FILE.tbCoOtherRevenue",
                      {"OtherRevenueID", "OtherRevenue", "RevenueID", "SectionID", "RateA", "RateB",
                       "RateC", "RateD", "RateE", "RateF", "RateG"});
    for (const Exam& exam : exams()) {
        // Each rate column gets its own price, and the row writes seven of them, so kRateColumns
        // must be at least seven.
        ScaleText rates[kRateColumns];
        for (int r = 0; r < kRateColumns; ++r)
            rates[r].money(rateCents(exam, r));
        items.add({exam.code, exam.name, exam.revenue, orNull(exam.section), rates[0], rates[1],
                   rates[2], rates[3], rates[4], rates[5], rates[6]});
    }
    server::BulkTable& markupTable =
        context.table("BUILD_FILE.tbcoMarkup", {"MarkupID", "Percentage", "Description"});
    for (const Markup& markup : markups())
        markupTable.add({qint64(markup.id), markup.percentage, markup.description});
}

void addSectionLists(ScaleContext& context) {
    // Film sizes and reading templates are copied as listed. ReadingResults also draws readings
    // from the same list by weight.
    server::BulkTable& filmTable = context.table("RADIOLOGY.tbmammofilm", {"code", "description"});
    for (const Film& film : films())
        filmTable.add({film.code, film.description});
    server::BulkTable& templates =
        context.table("RADIOLOGY.tbmminterpretation", {"code", "description", "interpretation"});
    for (const Reading& reading : readings())
        templates.add({reading.code, reading.description, reading.interpretation});
}

// Every user gets right "E" in its department, and a supervisor also gets "A". Users of another
// department are filed under "15", all others under kSectionDept. FailedAttempts starts at 0.
void addUsers(ScaleContext& context, ScaleRandom& random) {
    server::BulkTable& main = context.table("PASSWORD.tbPasswordMain",
                                            {"EmployeeID", "LastName", "FirstName", "MiddleName",
                                             "Position", "FailedAttempts", "Active"});
    server::BulkTable& rights =
        context.table("PASSWORD.tbPasswordRights", {"EmployeeID", "DeptCode", "RightCode"});
    for (const User& user : users()) {
        const Person person =
            makePerson(context, random, context.names().surnameRank(random), 70, 22, 60);
        main.add({user.id, context.surname(person), context.givenName(person),
                  orNull(context.middleName(person)), user.position, qint64(0),
                  std::string_view(user.active ? "Y" : "N")});
        const std::string_view dept = user.otherDepartment ? "15" : kSectionDept;
        if (user.supervisor)
            rights.add({user.id, dept, std::string_view("A")});
        rights.add({user.id, dept, std::string_view("E")});
    }
}

} // namespace

// Doctors must be added before anything that reads context.doctors or context.radiologists, and
// rooms before admissions that refer to them.
void fillReferenceData(ScaleContext& context) {
    ScaleRandom random = context.random("reference");
    addHospital(context);
    addTowns(context, random);
    addRooms(context);
    addDoctors(context, random);
    addCatalogue(context);
    addSectionLists(context);
    addUsers(context, random);
}

} // namespace scale
