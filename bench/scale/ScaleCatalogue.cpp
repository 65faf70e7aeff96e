/*
 * The fixed catalogues behind the scale data are held as constexpr arrays in an unnamed namespace
 * and handed out as read-only spans, so every caller sees the same storage for the whole run. The
 * exam table lists the section's items first and other departments' after them, a split the rest
 * of the data relies on through kSectionExams. The rate percents turn an exam's class A price into
 * the price of any rate column.
 */
#include "bench/scale/ScaleCatalogue.h"

#include <iterator>

namespace scale {

namespace {

// Each row holds the code, name, revenue, section, class A rate in pesos and weight. The 25
// section exams weigh 101 in all, so screening mammography at 30 is about 30% of the section's
// weighted picks. The 15 other exams weigh 75, of which 20 go to the one-view chest film. Only
// sonography rows carry "H".
constexpr Exam kExams[] = {
    {"MM01", "SCREENING MAMMOGRAPHY, BOTH BREASTS", "MM", "", 2400, 30},
    {"MM02", "DIAGNOSTIC MAMMOGRAPHY, BOTH BREASTS", "MM", "", 3100, 18},
    {"MM03", "DIAGNOSTIC MAMMOGRAPHY, RIGHT BREAST", "MM", "", 1850, 5},
    {"MM04", "DIAGNOSTIC MAMMOGRAPHY, LEFT BREAST", "MM", "", 1850, 5},
    {"MM05", "SPOT COMPRESSION", "MM", "", 780, 3},
    {"MM06", "MAGNIFIED VIEW", "MM", "", 880, 3},
    {"MM07", "AXILLARY VIEW", "MM", "", 690, 2},
    {"MM08", "EXTRA CRANIOCAUDAL VIEW", "MM", "", 640, 2},
    {"MM09", "EXTRA OBLIQUE VIEW", "MM", "", 640, 2},
    {"MM10", "IMPLANT VIEWS", "MM", "", 1480, 1},
    {"MM11", "DIGITAL TOMOSYNTHESIS, BOTH BREASTS", "MM", "", 5100, 3},
    {"MM12", "DIGITAL TOMOSYNTHESIS, ONE BREAST", "MM", "", 3050, 1},
    {"MM13", "BREAST SONOGRAPHY, BOTH BREASTS", "MM", "H", 1750, 8},
    {"MM14", "BREAST SONOGRAPHY, ONE BREAST", "MM", "H", 1080, 4},
    {"MM15", "AXILLARY SONOGRAPHY", "MM", "H", 930, 2},
    {"MM16", "SONOGRAPHY-GUIDED BIOPSY", "MM", "H", 6400, 1},
    {"MM17", "STEREOTACTIC BIOPSY", "MM", "", 9600, 1},
    {"MM18", "NEEDLE LOCALIZATION BEFORE SURGERY", "MM", "", 4100, 1},
    {"MM19", "DUCTOGRAPHY", "MM", "", 3500, 1},
    {"MM20", "CYST DRAINAGE", "MM", "", 2750, 1},
    {"MM21", "SPECIMEN X-RAY", "MM", "", 1150, 1},
    {"MM22", "MAMMOGRAPHY, MALE BREAST", "MM", "", 1850, 1},
    {"MM23", "REVIEW OF OUTSIDE FILMS", "MM", "", 950, 2},
    {"MM24", "COMPARISON READING", "MM", "", 480, 2},
    {"MM25", "FILM DUPLICATE (EACH)", "MM", "", 340, 1},
    {"XR01", "CHEST, ONE VIEW", "XR", "", 430, 20},
    {"XR02", "CHEST, TWO VIEWS", "XR", "", 640, 12},
    {"XR03", "SKULL SERIES", "XR", "", 900, 2},
    {"XR04", "LUMBAR SPINE, TWO VIEWS", "XR", "", 850, 4},
    {"XR05", "KNEE, TWO VIEWS", "XR", "", 620, 4},
    {"XR06", "ABDOMEN, UPRIGHT AND SUPINE", "XR", "", 760, 3},
    {"US01", "WHOLE ABDOMEN SONOGRAPHY", "US", "H", 1750, 8},
    {"US02", "PELVIC SONOGRAPHY", "US", "H", 1200, 6},
    {"US03", "THYROID SONOGRAPHY", "US", "H", 1100, 3},
    {"US04", "KIDNEYS AND BLADDER SONOGRAPHY", "US", "H", 1300, 4},
    {"CT01", "CT OF THE HEAD, PLAIN", "CT", "", 4400, 3},
    {"CT02", "CT OF THE CHEST, WITH CONTRAST", "CT", "", 8200, 2},
    {"CT03", "CT OF THE ABDOMEN, WITH CONTRAST", "CT", "", 9100, 2},
    {"MR01", "MRI OF THE BRAIN", "MR", "", 14500, 1},
    {"MR02", "MRI OF THE BREASTS", "MR", "", 17800, 1},
};
// Keeps the other-department slice non-empty, since the request writer builds a weighted pick over
// exams().size() - kSectionExams items.
static_assert(std::size(kExams) > kSectionExams);

// Percent of the class A rate for RateA..RateG.
constexpr int kRatePercents[kRateColumns] = {100, 94, 88, 82, 76, 62, 92};

// Classes A to F follow the order of the rate columns, and their rooms add up to 150. The letter
// picks the column, so a class F ward bed pays 62% of the class A price.
constexpr RoomClass kRoomClasses[] = {
    {"A", "SUITE", "6TH FLOOR STATION", "6", 10},
    {"B", "PRIVATE DELUXE", "5TH FLOOR STATION", "5", 15},
    {"C", "PRIVATE", "4TH FLOOR STATION", "4", 25},
    {"D", "SEMI-PRIVATE", "3RD FLOOR STATION", "3", 30},
    {"E", "ECONOMY", "2ND FLOOR STATION", "2", 30},
    {"F", "WARD", "WARD STATION", "W", 40},
};

// Twelve accounts, numbered consecutively from AC-0101.
constexpr Account kAccounts[] = {
    {"AC-0101", "ORLAVEN MUTUAL AID"},         {"AC-0102", "PELTIRA WORKERS FUND"},
    {"AC-0103", "SANDOVAR CARE PLAN"},         {"AC-0104", "MIRELCO EMPLOYEES UNION"},
    {"AC-0105", "TAVENRA HEALTH COOPERATIVE"}, {"AC-0106", "BELMORA INSURANCE"},
    {"AC-0107", "CASTELVO PORT AUTHORITY"},    {"AC-0108", "VIRANDO TEACHERS GUILD"},
    {"AC-0109", "LUMERA TEXTILE MILLS"},       {"AC-0110", "QUINTARO BANK STAFF PLAN"},
    {"AC-0111", "DALVERO SHIPYARD"},           {"AC-0112", "NORVELA CITY HALL"},
};

constexpr std::string_view kMedicareTypes[] = {"GM", "GD",  "PM",   "PD",   "SM",
                                               "SD", "OFM", "OFD",  "OWM",  "OT",
                                               "IM", "ID",  "P/RM", "P/RD", "NN"};

constexpr std::string_view kStreets[] = {
    "ALIBANGBANG ST.", "APITONG ST.",  "BAKAWAN RD.", "BANUYO ST.", "DAO ST.",
    "DITA AVE.",       "KALUMPIT ST.", "KATMON ST.",  "LANETE ST.", "LAUAN ST.",
    "MALABULAK ST.",   "MANGKONO RD.", "PILI ST.",    "SANTOL ST.", "TALISAY AVE.",
    "TANGUILE ST.",    "TINDALO ST.",  "YAKAL ST.",   "AGOHO ST.",  "BALETE RD."};
constexpr std::string_view kBarangays[] = {
    "POBLACION", "SAN ISIDRO", "BAGONG BAYAN", "LIBERTAD", "MALINAW",   "MAUNLAD",   "PAGKAKAISA",
    "SAMPALOC",  "MALIPAYON",  "KATIPUNAN",    "BALITE",   "DAMAYAN",   "PINAGPALA", "MASIKAP",
    "BAYANIHAN", "LUNINGNING", "TAGUMPAY",     "MAPAYAPA", "KALIWANAG", "MABINI"};
constexpr std::string_view kProvinces[] = {"ARDENTA", "BELSARIO", "CALVERA",  "DORMINA",
                                           "ESTRALA", "FONTEVA",  "GARILLON", "HERMOSA DEL SUR"};
// Six of the ten heads are empty strings, so a town built from one of them is its tail alone.
constexpr std::string_view kTownHeads[] = {"SAN ", "STA. ", "", "NUEVA ", "PUERTO ",
                                           "",     "",      "", "",       ""};
constexpr std::string_view kTownTails[] = {"ALMERA",   "BALDOS",   "CORVINA", "DALISAN", "ESPERAL",
                                           "FLORIDO",  "GUMARAN",  "ILIGAN",  "LARRAGA", "MONTALBO",
                                           "NARVAS",   "OLIVARES", "PANTOJA", "ROSALES", "SOLANA",
                                           "TALAVERA", "VALDEZ",   "ZARAGOSA"};

constexpr std::string_view kSpecialties[] = {
    "SURGERY",  "OBSTETRICS-GYNECOLOGY", "INTERNAL MEDICINE", "FAMILY MEDICINE",
    "ONCOLOGY", "GENERAL PRACTICE",      "PEDIATRICS",        "ORTHOPEDICS"};
constexpr std::string_view kNurses[] = {
    "A. BALMORI, RN", "C. DELANTAR, RN", "E. FRANCO, RN", "G. HIDALGO, RN", "I. JUSAYAN, RN",
    "L. MENDARO, RN", "N. OLIVEROS, RN", "P. QUIBAL, RN", "R. SALCEDA, RN", "T. UMALI, RN"};
// Four of the eight remarks are empty strings, so those requests carry no remark text.
constexpr std::string_view kNurseRemarks[] = {
    "", "", "", "", "PLEASE DO TODAY", "FASTING", "WHEELCHAIR", "FOR SURGERY TOMORROW"};
constexpr std::string_view kWorkstations[] = {"MAMMO-01", "MAMMO-02", "MAMMO-03", "READING-01"};

// Percentages are kept as two-decimal text rather than numbers, and the ids run from 1 to 4.
constexpr Markup kMarkups[] = {{1, "10.00", "HOLIDAY"},
                               {2, "25.00", "STAT"},
                               {3, "30.00", "SUNDAY"},
                               {4, "50.00", "AFTER 5 P.M."}};

constexpr Film kFilms[] = {
    {"01", "18 X 24 CM"}, {"02", "24 X 30 CM"}, {"03", "8 X 10 IN"}, {"04", "10 X 12 IN"}};

// The weights add up to 100, so under a weighted pick each weight is that reading's percent of
// results, with negative readings at 40.
constexpr Reading kReadings[] = {
    {"S001", "NEGATIVE",
     "The breasts are heterogeneously dense. There is no mass, distortion or suspicious "
     "calcification. The skin and the nipples are normal. No enlarged axillary node.",
     "B2", 40},
    {"S002", "BENIGN CALCIFICATIONS",
     "Coarse and vascular calcifications of benign type are seen on both sides. No mass and no "
     "distortion of the architecture.",
     "B3", 20},
    {"S003", "SIMPLE CYST",
     "An oval circumscribed mass matches a simple cyst on sonography. Nothing else is seen.", "B3",
     12},
    {"S004", "FIBROADENOMA, STABLE",
     "A circumscribed oval mass is unchanged from the previous study and is read as a "
     "fibroadenoma.",
     "B3", 6},
    {"S005", "INCOMPLETE, MORE VIEWS NEEDED",
     "An asymmetry is seen on one view only. Spot compression views are recommended.", "B1", 8},
    {"S006", "PROBABLY BENIGN",
     "A small circumscribed nodule with benign features is seen. A follow-up in six months is "
     "advised.",
     "B4", 7},
    {"S007", "SUSPICIOUS",
     "An irregular mass with indistinct margins is seen. Tissue sampling is advised.", "B5", 4},
    {"S008", "HIGHLY SUGGESTIVE OF MALIGNANCY",
     "A spiculated irregular mass with fine pleomorphic calcifications is seen. Biopsy is "
     "advised.",
     "B6", 2},
    {"S009", "KNOWN MALIGNANCY",
     "The biopsy-proven malignancy is seen as before. Staging is left to the clinician.", "B7", 1},
};

// Sixteen users: five clerks, three with the SUPERVISOR position, three radiologists, four
// technologists and one billing clerk flagged for another department. 10071 is the only inactive
// user. The supervisor flag is set for the three supervisors and the billing clerk.
constexpr User kUsers[] = {
    {"10021", "CLERK", true, false, false},       {"10022", "CLERK", true, false, false},
    {"10023", "CLERK", true, false, false},       {"10024", "CLERK", true, false, false},
    {"10025", "CLERK", true, false, false},       {"10031", "SUPERVISOR", true, true, false},
    {"10032", "SUPERVISOR", true, true, false},   {"10041", "RADIOLOGIST", true, false, false},
    {"10042", "RADIOLOGIST", true, false, false}, {"10043", "RADIOLOGIST", true, false, false},
    {"10051", "RAD TECH", true, false, false},    {"10052", "RAD TECH", true, false, false},
    {"10053", "RAD TECH", true, false, false},    {"10054", "RAD TECH", true, false, false},
    {"10061", "BILLING CLERK", true, true, true}, {"10071", "SUPERVISOR", false, true, false},
};

// The two active supervisors are also listed as clerks, so they save requests as well as cancel
// them. Neither 10071 nor the billing clerk appears in any of these work lists.
constexpr std::string_view kClerks[] = {"10021", "10022", "10023", "10024",
                                        "10025", "10031", "10032"};
constexpr std::string_view kSupervisors[] = {"10031", "10032"};
constexpr std::string_view kTechnologists[] = {"10051", "10052", "10053", "10054"};
// These are the ids of the three RADIOLOGIST users above.
constexpr std::string_view kReaders[] = {"10041", "10042", "10043"};

} // namespace

// Each accessor returns a span over its static array, so the span never dangles and cannot change
// the table.
std::span<const Exam> exams() {
    return kExams;
}

// The result is in cents because class A's percent is 100. For example, MM02 at class A is 3100 ×
// 100 = 310000 cents, and at kCashRate (column G, 92%) it is 3100 × 92 = 285200 cents. rate must
// be 0 to 6.
qint64 rateCents(const Exam& exam, int rate) {
    return qint64(exam.pesos) * kRatePercents[rate];
}

std::span<const RoomClass> roomClasses() {
    return kRoomClasses;
}
std::span<const Account> accounts() {
    return kAccounts;
}
std::span<const std::string_view> medicareTypes() {
    return kMedicareTypes;
}
std::span<const std::string_view> streets() {
    return kStreets;
}
std::span<const std::string_view> barangays() {
    return kBarangays;
}
std::span<const std::string_view> provinces() {
    return kProvinces;
}
std::span<const std::string_view> townHeads() {
    return kTownHeads;
}
std::span<const std::string_view> townTails() {
    return kTownTails;
}
std::span<const std::string_view> doctorSpecialties() {
    return kSpecialties;
}
std::span<const std::string_view> nurses() {
    return kNurses;
}
std::span<const std::string_view> nurseRemarks() {
    return kNurseRemarks;
}
std::span<const std::string_view> workstations() {
    return kWorkstations;
}
std::span<const Markup> markups() {
    return kMarkups;
}
std::span<const Film> films() {
    return kFilms;
}
std::span<const Reading> readings() {
    return kReadings;
}
std::span<const User> users() {
    return kUsers;
}
// The clerks include the supervisors, so a drawn clerk may also be one who cancels.
std::span<const std::string_view> clerks() {
    return kClerks;
}
std::span<const std::string_view> supervisors() {
    return kSupervisors;
}
// Request lines that are read always draw their RadTech from this list.
std::span<const std::string_view> technologists() {
    return kTechnologists;
}
std::span<const std::string_view> readers() {
    return kReaders;
}

} // namespace scale
