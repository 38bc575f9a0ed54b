#include "chart/year_tables.h"

#include "chart/catalogue.h"

#include <algorithm>

namespace korvilen {
namespace {

using namespace std::chrono;

struct MonthDay {
    unsigned char month;
    unsigned char day;
};

// Chinese New Year of every lunar year that begins from 1923 to 2008.
// 1972 began on 15 February: 16 January 1972 was only the start of the
// Pig year's twelfth month.
constexpr std::array<MonthDay, YearCount + 1> LunarNewYear{{
    {2, 16}, {2, 5},  {1, 25}, {2, 13}, {2, 2},  {1, 23}, {2, 10}, {1, 30}, {2, 17}, {2, 6},   // 1923-1932
    {1, 26}, {2, 14}, {2, 4},  {1, 24}, {2, 11}, {1, 31}, {2, 19}, {2, 8},  {1, 27}, {2, 15},  // 1933-1942
    {2, 5},  {1, 25}, {2, 13}, {2, 2},  {1, 22}, {2, 10}, {1, 29}, {2, 17}, {2, 6},  {1, 27},  // 1943-1952
    {2, 14}, {2, 3},  {1, 24}, {2, 12}, {1, 31}, {2, 18}, {2, 8},  {1, 28}, {2, 15}, {2, 5},   // 1953-1962
    {1, 25}, {2, 13}, {2, 2},  {1, 21}, {2, 9},  {1, 30}, {2, 17}, {2, 6},  {1, 27}, {2, 15},  // 1963-1972
    {2, 3},  {1, 23}, {2, 11}, {1, 31}, {2, 18}, {2, 7},  {1, 28}, {2, 16}, {2, 5},  {1, 25},  // 1973-1982
    {2, 13}, {2, 2},  {2, 20}, {2, 9},  {1, 29}, {2, 17}, {2, 6},  {1, 27}, {2, 15}, {2, 4},   // 1983-1992
    {1, 23}, {2, 10}, {1, 31}, {2, 19}, {2, 7},  {1, 28}, {2, 16}, {2, 5},  {1, 24}, {2, 12},  // 1993-2002
    {2, 1},  {1, 22}, {2, 9},  {1, 29}, {2, 18}, {2, 7},                                       // 2003-2008
}};

constexpr year_month_day LunarStart(int y) {
    const MonthDay md = LunarNewYear[static_cast<std::size_t>(y - 1923)];
    return year{y} / month{md.month} / day{md.day};
}

constexpr year_month_day SolarStart(int y) { return year{y} / February / day{SolarYearStartDay(y)}; }

// Rows follow on from one another; the first begins on the first date that can
// be entered and the last takes in the last one.
template <class Start>
constexpr YearTable MakeTable(Start start) {
    YearTable t{};
    for (int s = FirstYearIndex; s <= LastYearIndex; ++s) {
        auto& row = t[static_cast<std::size_t>(s - FirstYearIndex)];
        row.index = s;
        row.first = s == FirstYearIndex ? FirstDate : sys_days{start(1900 + s)};
        row.end = s == LastYearIndex ? LastDate + days{1} : sys_days{start(1901 + s)};
    }
    return t;
}

constexpr YearTable LunarRows = MakeTable(LunarStart);
constexpr YearTable SolarRows = MakeTable(SolarStart);

constexpr bool Contiguous(const YearTable& t) {
    if (t.front().first != FirstDate || t.back().end != LastDate + days{1}) return false;
    for (std::size_t i = 1; i < t.size(); ++i)
        if (t[i].first != t[i - 1].end || t[i].first >= t[i].end) return false;
    return true;
}
static_assert(Contiguous(LunarRows) && Contiguous(SolarRows));
static_assert(LunarRows[1].first == sys_days{year{1924} / 2 / 5});
static_assert(SolarRows[84].first == sys_days{year{2007} / 2 / 4});

YearSpan Span(year_month_day first, year_month_day next) noexcept {
    return {first, year_month_day{sys_days{next} - days{1}}};
}

}  // namespace

const YearTable LunarYearTable = LunarRows;
const YearTable SolarYearTable = SolarRows;

std::optional<int> LookupYear(const YearTable& table, sys_days d) noexcept {
    if (d < table.front().first || d >= table.back().end) return std::nullopt;
    // Rows last about a year: start from the row a year's average length gives
    // and step to the one that holds the date. (A binary search, or taking the
    // date apart for its Gregorian year, makes the four pillars a fifth slower.)
    const auto elapsed = (d - table.front().first).count();  // [0, 30680]
    std::size_t i = std::min(static_cast<std::size_t>(elapsed * 400 / 146097), YearCount - 1);
    while (i > 0 && d < table[i].first) --i;
    while (i + 1 < table.size() && d >= table[i].end) ++i;
    return table[i].index;
}

YearSpan LunarYearSpan(int index) noexcept {
    return Span(LunarStart(1900 + index), LunarStart(1901 + index));
}

YearSpan SolarYearSpan(int index) noexcept {
    return Span(SolarStart(1900 + index), SolarStart(1901 + index));
}

}  // namespace korvilen
