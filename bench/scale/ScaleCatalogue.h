#pragma once

#include <QtGlobal>

#include <span>
#include <string_view>

namespace scale {

// The fixed lists the scale data draws from: the exam catalogue with its
// rates, room classes, accounts, insurance codes, addresses, staff, result
// texts. Every name in them is made up.

struct Exam {
    std::string_view code;
    std::string_view name;
    std::string_view revenue; // the department: "MM" is the section's
    std::string_view section; // "H": results filed under their own file numbers
    int pesos;                // the class A rate; the others follow from it
    int weight;               // how often it is requested, relative to the others
};

// The section's items first (kSectionExams of them), then other departments'.
std::span<const Exam> exams();
constexpr int kSectionExams = 25;

// Rate columns RateA..RateG; G is the walk-in cash rate.
constexpr int kRateColumns = 7;
constexpr int kCashRate = 6;
qint64 rateCents(const Exam& exam, int rate);

// The fee of the reading radiologist, charged as a line of its own.
constexpr qint64 kReadingFeeCents = 80000;

struct RoomClass {
    std::string_view letter; // selects RateA..RateF
    std::string_view description;
    std::string_view station;
    std::string_view prefix;
    int rooms;
};
std::span<const RoomClass> roomClasses();

struct Account {
    std::string_view number;
    std::string_view company;
};
std::span<const Account> accounts();

std::span<const std::string_view> medicareTypes();
std::span<const std::string_view> streets();
std::span<const std::string_view> barangays();
std::span<const std::string_view> provinces();
std::span<const std::string_view> townHeads();
std::span<const std::string_view> townTails();
std::span<const std::string_view> doctorSpecialties();
std::span<const std::string_view> nurses();
std::span<const std::string_view> nurseRemarks();
std::span<const std::string_view> workstations();

struct Markup {
    int id;
    std::string_view percentage;
    std::string_view description;
};
std::span<const Markup> markups();

struct Film {
    std::string_view code;
    std::string_view description;
};
std::span<const Film> films();

struct Reading {
    std::string_view code;
    std::string_view description;
    std::string_view interpretation;
    std::string_view birad; // the category it goes with
    int weight;
};
std::span<const Reading> readings();

// The section's users: the demonstration users under their numbers (so the
// demonstration passwords work on scale data too) and further staff.
struct User {
    std::string_view id;
    std::string_view position;
    bool active;
    bool supervisor;      // right "A" of the section
    bool otherDepartment; // a billing clerk with rights of department 15 only
};
std::span<const User> users();
constexpr std::string_view kSectionDept = "27";

// The users who do each kind of the section's work in the data.
std::span<const std::string_view> clerks();      // save requests, clear discharge notices
std::span<const std::string_view> supervisors(); // cancel requests
std::span<const std::string_view> technologists();
std::span<const std::string_view> readers(); // radiologists who encode their results

} // namespace scale
