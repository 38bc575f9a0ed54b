// The solar months: twelve months of the solar year, each named and numbered
// by its branch. Month 3 (Tiger) begins with the solar year at the start of
// spring; month 1 (Rat) begins in December and month 2 (Ox) in January.
#pragma once

#include "chart/chart_state.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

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

// The first days one step beyond the table, for counting the days from a birth
// to the edge of its month: the solar month that holds 1-5 January 1924 began
// on 8 December 1923, and the one after the month that began on 7 December
// 2007 begins on 6 January 2008 (both by the solar terms in Beijing time).
inline constexpr std::chrono::year_month_day MonthStartBeforeTable{std::chrono::year{1923} / 12 / 8};
inline constexpr std::chrono::year_month_day MonthStartAfterTable{std::chrono::year{2008} / 1 / 6};

// The solar month that holds a date, as its first day and the first day of
// the month after it.
struct SolarMonthSpan {
    std::chrono::sys_days first;
    std::chrono::sys_days next;
};
// Empty for a date outside 1924..2007.
std::optional<SolarMonthSpan> SolarMonthSpanOf(std::chrono::year_month_day date) noexcept;

}  // namespace korvilen
