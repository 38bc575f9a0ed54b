// The solar months: twelve months of the solar year, each named and numbered
// by its branch. Month 3 (Tiger) begins with the solar year at the start of
// spring; month 1 (Rat) begins in December and month 2 (Ox) in January.
#pragma once

#include "chart/chart_state.h"

#include <array>
#include <cstdint>

namespace korvilen {

inline constexpr int FirstTableYear = 1924;
inline constexpr int LastTableYear = 2007;

// For each year 1924..2007 the day of the calendar month (January..December)
// on which the solar month beginning in that calendar month starts: January
// starts month 2, February month 3, ... November month 12, December month 1.
using SolarMonthRow = std::array<std::uint8_t, 12>;
using SolarMonthYears = std::array<SolarMonthRow, LastTableYear - FirstTableYear + 1>;
extern const SolarMonthYears SolarMonthTable;

// The solar month that begins in a calendar month (1..12; 0 is the December before).
constexpr int MonthBeginningIn(unsigned calendarMonth) noexcept {
    return static_cast<int>(calendarMonth % 12 + 1);
}

// The solar month (branch number 1..12) of BirthDate.
int SolarMonth(const ChartState& s) noexcept;

}  // namespace korvilen
