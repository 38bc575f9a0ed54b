#include "chart/solar_month.h"

#include <algorithm>
#include <chrono>
#include <initializer_list>

namespace korvilen {
namespace {

using Years = std::initializer_list<int>;

// The first days of the months follow no rule shorter than the list itself.
// Each month has a usual first day and the years that begin it on another day.
struct OtherDay {
    int day;
    Years years;
};
struct MonthStarts {
    int calendarMonth;  // 1..12
    int usualDay;
    std::initializer_list<OtherDay> others;
};

constexpr std::initializer_list<MonthStarts> UsualStarts{
    {1, 6, {{5, {1948, 1952, 1956, 1960, 1964, 1966, 1968, 1972, 1976, 1980, 1984, 1985, 1988, 1989,
                 1992, 1993, 1996, 1997, 2000, 2001, 2004, 2005}},
            {7, {1933}}}},
    {2, 4, {{5, {1924, 1927, 1928, 1931, 1932, 1935, 1936, 1939, 1940, 1943, 1944, 1948, 1952, 1956,
                 1960, 1964, 1968, 1972, 1976, 1980}}}},
    {3, 6, {{5, {1976, 1980, 1984, 1988, 1992, 1996, 2000, 2004}}}},
    {4, 5, {{6, {1927, 1931, 1935, 1939, 1943}}, {4, {1976, 1980, 1984, 1988, 1992, 1996, 2000, 2004}}}},
    {5, 6, {{5, {1944, 1948, 1952, 1956, 1960, 1964, 1968, 1972, 1973, 1976, 1977, 1980, 1981, 1984,
                 1985, 1988, 1989, 1992, 1993, 1996, 1997, 2000, 2001, 2004, 2005}}}},
    {6, 6, {{7, {1927, 1931}}, {5, {1972, 1976, 1980, 1984, 1988, 1992, 1996, 2000, 2004}}}},
    {7, 7, {{8, {1925, 1926, 1927, 1930, 1931, 1934, 1935, 1938, 1939, 1942, 1943, 1946, 1947, 1950,
                 1951, 1954, 1955, 1959, 1963, 1967, 1971, 1975, 1979, 1983, 1987}}}},
    {8, 8, {{7, {1948, 1952, 1956, 1960, 1964, 1968, 1972, 1976, 1977, 1980, 1981, 1984, 1985, 1988,
                 1989, 1992, 1993, 1996, 1997, 2000, 2001, 2004, 2005}}}},
    {9, 8, {{9, {1927}},
            {7, {1960, 1964, 1968, 1972, 1976, 1980, 1984, 1988, 1992, 1993, 1996, 1997, 2000, 2001,
                 2004, 2005}}}},
    {10, 8, {{9, {1925, 1926, 1927, 1929, 1930, 1931, 1933, 1934, 1935, 1937, 1938, 1939, 1941, 1942,
                  1943, 1946, 1947, 1950, 1951, 1954, 1955, 1958, 1959, 1962, 1963, 1967, 1970, 1971,
                  1974, 1975, 1979, 1983, 1987, 1991, 1995, 1999, 2003, 2007}}}},
    {11, 7, {{8, {1924, 1925, 1926, 1927, 1929, 1930, 1931, 1933, 1934, 1935, 1937, 1938, 1939, 1941,
                  1942, 1943, 1945, 1946, 1947, 1949, 1950, 1951, 1953, 1954, 1955, 1957, 1958, 1959,
                  1962, 1963, 1966, 1967, 1970, 1971, 1974, 1975, 1978, 1979, 1982, 1983, 1986, 1987,
                  1990, 1991, 1995, 1997, 1999, 2003, 2007}}}},
    {12, 7, {{8, {1926, 1927, 1930, 1931, 1933, 1934, 1935, 1938, 1939, 1942, 1943, 1946, 1947, 1950,
                  1951, 1955, 1959, 1963, 1967, 1971, 1975, 1979, 1983}}}},
};

// Days the old list left between two months (the month before ended the day
// before, the next began the day after). Each goes to the month whose solar
// term falls on it, Beijing time; that month therefore begins a day earlier.
struct Correction {
    int year;
    int calendarMonth;
    int day;
};
constexpr std::initializer_list<Correction> Corrections{
    {1949, 1, 5}, {1953, 1, 5}, {1957, 1, 5}, {1961, 1, 5}, {1965, 1, 5}, {1969, 1, 5},
    {1973, 1, 5}, {1977, 1, 5}, {1981, 1, 5}, {1986, 1, 5}, {1990, 1, 5}, {1994, 1, 5},
    {1998, 1, 5}, {2002, 1, 5}, {2006, 1, 5}, {1933, 1, 6}, {1968, 6, 5}, {1997, 11, 7},
    // 7 August 1933 stays in month 8: the start of autumn fell on 8 August that year.
};

constexpr SolarMonthYears MakeTable() {
    SolarMonthYears t{};
    for (const MonthStarts& m : UsualStarts) {
        for (int y = FirstTableYear; y <= LastTableYear; ++y) {
            int d = m.usualDay;
            for (const OtherDay& o : m.others)
                if (std::find(o.years.begin(), o.years.end(), y) != o.years.end()) d = o.day;
            t[static_cast<std::size_t>(y - FirstTableYear)][static_cast<std::size_t>(m.calendarMonth - 1)] =
                static_cast<std::uint8_t>(d);
        }
    }
    for (const Correction& c : Corrections)
        t[static_cast<std::size_t>(c.year - FirstTableYear)][static_cast<std::size_t>(c.calendarMonth - 1)] =
            static_cast<std::uint8_t>(c.day);
    return t;
}

}  // namespace

constinit const SolarMonthYears SolarMonthTable = MakeTable();
static_assert(MakeTable()[0][1] == 5 && MakeTable()[0][0] == 6);  // 1924: Tiger on 5 February, Ox on 6 January
static_assert(MakeTable()[1933 - FirstTableYear][0] == 6);

int SolarMonth(const ChartState& s) noexcept {
    const std::chrono::year_month_day date = DecodeDate(s.BirthDate);
    const int y = static_cast<int>(date.year());
    const unsigned m = static_cast<unsigned>(date.month());
    if (y < FirstTableYear || y > LastTableYear) return 1;  // never for a date that can be entered
    const unsigned first = SolarMonthTable[static_cast<std::size_t>(y - FirstTableYear)][m - 1];
    // Before this calendar month's solar month begins, the one that began in
    // the calendar month before still runs (for January: December's Rat month).
    return MonthBeginningIn(m - (static_cast<unsigned>(date.day()) < first ? 1 : 0));
}

namespace {

// The first day of the solar month that begins in calendar month m (0 is the
// December before, 13 the January after) of year y.
std::optional<std::chrono::sys_days> MonthStart(int y, int m) noexcept {
    using namespace std::chrono;
    if (m == 0) {
        y -= 1;
        m = 12;
    } else if (m == 13) {
        y += 1;
        m = 1;
    }
    if (y == FirstTableYear - 1 && m == 12) return sys_days{MonthStartBeforeTable};
    if (y == LastTableYear + 1 && m == 1) return sys_days{MonthStartAfterTable};
    if (y < FirstTableYear || y > LastTableYear) return std::nullopt;
    const auto row = static_cast<std::size_t>(y - FirstTableYear);
    const unsigned first = SolarMonthTable[row][static_cast<std::size_t>(m - 1)];
    return sys_days{year{y} / month{static_cast<unsigned>(m)} / day{first}};
}

}  // namespace

std::optional<SolarMonthSpan> SolarMonthSpanOf(std::chrono::year_month_day date) noexcept {
    const int y = static_cast<int>(date.year());
    const int m = static_cast<int>(static_cast<unsigned>(date.month()));
    if (y < FirstTableYear || y > LastTableYear) return std::nullopt;
    // As in SolarMonth: before this calendar month's first day, the month that
    // began in the calendar month before still runs.
    const std::chrono::sys_days day{date};
    const auto here = MonthStart(y, m);
    const bool begun = *here <= day;
    const auto first = begun ? here : MonthStart(y, m - 1);
    const auto next = begun ? MonthStart(y, m + 1) : here;
    return SolarMonthSpan{*first, *next};
}

}  // namespace korvilen
