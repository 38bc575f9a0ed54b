// The values of the current calculation.
#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace korvilen {

// The one set of values of a calculation: zero at start, overwritten by each
// calculation and never cleared in between.
struct ChartState {
    double BirthDate = 0;        // whole days since 30 December 1899
    std::uint16_t BirthYear = 0;
    std::uint16_t BirthMonth = 0;
    std::uint16_t BirthDay = 0;
    std::uint32_t HourZhi = 0;   // branch 1..12 of the two-hour period of birth
    std::int32_t Sex = 0;        // 1 male, 2 female
    std::uint32_t LunarYear = 0; // 23..107: Gregorian year - 1900 in which the year began
    std::uint32_t SolarYear = 0;
    std::uint32_t YearGan = 0;   // the year pillar, stored by PrintSolar
    std::uint32_t YearZhi = 0;
};

// Raised for a day, month and year that form no calendar date.
class DateError : public std::invalid_argument {
public:
    DateError() : std::invalid_argument("Invalid argument to date encode") {}
};

// Date values count whole days from this day.
inline constexpr std::chrono::sys_days DateEpoch{std::chrono::year{1899} / std::chrono::December / 30};

// The date value of a calendar date; throws DateError when there is no such date.
double EncodeDate(int year, unsigned month, unsigned day);
// The whole days of a date value (date values are always whole).
constexpr long DayNumber(double dateValue) noexcept { return static_cast<long>(dateValue); }
constexpr std::chrono::year_month_day DecodeDate(double dateValue) noexcept {
    return std::chrono::year_month_day{DateEpoch + std::chrono::days{DayNumber(dateValue)}};
}

// The first steps of a calculation: the five list positions become the inputs
// of the state (day 1..31, month 1..12, year 1924..2007, hour branch 1..12,
// sex 1 or 2), then the birth date is made. An impossible date throws
// DateError after the five inputs are stored and before anything else changes.
void SetInputs(ChartState& s, unsigned day, unsigned month, unsigned year,
               unsigned hourZhi, int sex);

// Finds LunarYear and SolarYear for BirthDate.
void LookupYears(ChartState& s) noexcept;

}  // namespace korvilen
