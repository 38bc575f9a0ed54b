// The two year tables: which lunar and which solar year a date falls in.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>

namespace korvilen {

// One year of a year table: dates first <= d < end lie in it.
struct YearRow {
    std::chrono::sys_days first;
    std::chrono::sys_days end;
    int index;  // Gregorian year - 1900 in which the year began, 23..107
};

inline constexpr int FirstYearIndex = 23;
inline constexpr int LastYearIndex = 107;
inline constexpr std::size_t YearCount = LastYearIndex - FirstYearIndex + 1;  // 85

// The first and the last date that can be entered.
inline constexpr std::chrono::sys_days FirstDate{std::chrono::year{1924} / 1 / 1};
inline constexpr std::chrono::sys_days LastDate{std::chrono::year{2007} / 12 / 31};

using YearTable = std::array<YearRow, YearCount>;

// The Chinese lunar years, from one New Year to the day before the next.
extern const YearTable LunarYearTable;
// The solar years, each beginning at the start of spring on 4 or 5 February.
extern const YearTable SolarYearTable;

// The index of the row that holds the date, if any.
std::optional<int> LookupYear(const YearTable& table, std::chrono::sys_days d) noexcept;

// The first and last day of a whole year as its year line shows it (the rows
// of the first and last year are cut to the dates that can be entered).
struct YearSpan {
    std::chrono::year_month_day first;
    std::chrono::year_month_day last;
};
YearSpan LunarYearSpan(int index) noexcept;
YearSpan SolarYearSpan(int index) noexcept;

// The day of February on which the solar year of Gregorian year y (1923..2008) begins.
constexpr unsigned SolarYearStartDay(int y) noexcept {
    if (y <= 1946) return (y % 4 == 0 || y % 4 == 3) ? 5 : 4;
    if (y <= 1983) return y % 4 == 0 ? 5 : 4;
    return 4;
}

}  // namespace korvilen
