// The month, day and hour pillars, checked against the old lookup tables
// they replace and against known charts.
#include "recording_view.h"

#include <gtest/gtest.h>

#include <map>

namespace korvilen {
namespace {

using namespace std::chrono;
using test::StateFor;

// The stem and branch of 1 January of each year, as the old tables list them.
int JanuaryFirstGan(int y) {
    // Stems 1..10 map to the years whose 1 January has that stem. The lookup below scans the lists
    // linearly, and it runs again for every date of the day-pillar walk.
    static const std::map<int, std::vector<int>> byGan{
        {1, {1942, 1944, 1961, 1963, 1982, 1984, 2001, 2003}},
        {2, {1925, 1927, 1946, 1948, 1965, 1967, 1986, 1988, 2005, 2007}},
        {3, {1929, 1931, 1950, 1952, 1969, 1971, 1990, 1992}},
        {4, {1933, 1935, 1954, 1956, 1973, 1975, 1994, 1996}},
        {5, {1937, 1939, 1958, 1960, 1977, 1979, 1998, 2000}},
        {6, {1924, 1941, 1943, 1962, 1964, 1981, 1983, 2002, 2004}},
        {7, {1926, 1928, 1945, 1947, 1966, 1968, 1985, 1987, 2006}},
        {8, {1930, 1932, 1949, 1951, 1970, 1972, 1989, 1991}},
        {9, {1934, 1936, 1953, 1955, 1974, 1976, 1993, 1995}},
        {10, {1938, 1940, 1957, 1959, 1978, 1980, 1997, 1999}},
    };
    for (const auto& [gan, years] : byGan)
        if (std::find(years.begin(), years.end(), y) != years.end()) return gan;
    // A year that no list holds gives 0, which lies outside the stem range 1..10.
    return 0;
}

int JanuaryFirstZhi(int y) {
    // The same year lookup as for stems, here for branches 1..12, again returning 0 for a year
    // that no list holds.
    static const std::map<int, std::vector<int>> byZhi{
        {1, {1928, 1937, 1944, 1953, 1960, 1969, 1976, 1985, 1992, 2001}},
        {2, {1935, 1951, 1967, 1983, 1999}},
        {3, {1926, 1942, 1958, 1974, 1990, 2006}},
        {4, {1924, 1933, 1940, 1949, 1956, 1965, 1972, 1981, 1988, 1997, 2004}},
        {5, {1931, 1947, 1963, 1979, 1995}},
        {6, {1938, 1954, 1970, 1986, 2002}},
        {7, {1929, 1936, 1945, 1952, 1961, 1968, 1977, 1984, 1993, 2000}},
        {8, {1927, 1943, 1959, 1975, 1991, 2007}},
        {9, {1934, 1950, 1966, 1982, 1998}},
        {10, {1925, 1932, 1941, 1948, 1957, 1964, 1973, 1980, 1989, 1996, 2005}},
        {11, {1939, 1955, 1971, 1987, 2003}},
        {12, {1930, 1946, 1962, 1978, 1994}},
    };
    for (const auto& [zhi, years] : byZhi)
        if (std::find(years.begin(), years.end(), y) != years.end()) return zhi;
    return 0;
}

// Month offsets of the old tables: common year, then leap year.
constexpr std::array<std::array<int, 2>, 12> GanOffset{{{-1, -1}, {0, 0}, {-2, -1}, {-1, 0}, {-1, 0}, {0, 1},
                                                        {0, 1}, {1, 2}, {2, 3}, {2, 3}, {3, 4}, {3, 4}}};
// Each offset is indexed by [month - 1][leap]. It is added to the 1 January number and the day of
// the month, and the sum is then taken mod 10 or mod 12. The smallest offset is -2, so for a
// listed year the sum is never negative before the modulo.
constexpr std::array<std::array<int, 2>, 12> ZhiOffset{{{-1, -1}, {6, 6}, {10, 11}, {5, 6}, {-1, 0}, {6, 7},
                                                        {0, 1}, {7, 8}, {2, 3}, {8, 9}, {3, 4}, {9, 10}}};

TEST(DayPillar, AgreesWithTheOldTablesOnEveryDate) {
    // The walk covers every day from FirstDate to LastDate inclusive. ASSERT ends the test at the
    // first wrong date instead of logging thousands of failures.
    for (sys_days d = FirstDate; d <= LastDate; d += days{1}) {
        const year_month_day ymd{d};
        const int y = static_cast<int>(ymd.year());
        // The month is zero-based here to index the offset tables, and StateFor is given m + 1
        // again.
        const auto m = static_cast<std::size_t>(static_cast<unsigned>(ymd.month()) - 1);
        const int day = static_cast<int>(static_cast<unsigned>(ymd.day()));
        const std::size_t leap = ymd.year().is_leap() ? 1 : 0;
        // Worked case, 29 February 1924: 1924 is leap and is listed under stem 6, so 6 + 29 +
        // GanOffset[1][1] = 35, and 35 % 10 gives 5. For the branch, 4 + 29 + 6 = 39, and 39 % 12
        // gives 3. KnownDays expects the same pair.
        const int r10 = (JanuaryFirstGan(y) + day + GanOffset[m][leap]) % 10;
        const int r12 = (JanuaryFirstZhi(y) + day + ZhiOffset[m][leap]) % 12;
        const ChartState s = StateFor(static_cast<unsigned>(day), static_cast<unsigned>(m + 1),
                                      static_cast<unsigned>(y));
        // A remainder of 0 stands for the last stem or branch. For 5 January 1924 the stem sum is
        // 6 + 5 - 1 = 10, whose remainder 0 becomes stem 10.
        ASSERT_EQ(DayGan(s), r10 == 0 ? 10 : r10) << test::Ymd(ymd);
        ASSERT_EQ(DayZhi(s), r12 == 0 ? 12 : r12) << test::Ymd(ymd);
    }
}

// Fixed dates that do not go through the offset tables: 29 February and 1 March of the leap years
// 1924 and 2000, a year start, and a year end.
TEST(DayPillar, KnownDays) {
    struct Case { unsigned d, m, y; int gan, zhi; };
    for (const Case c : {Case{1, 1, 1924, 6, 4}, Case{5, 1, 1924, 10, 8}, Case{9, 1, 1924, 4, 12},
                         Case{29, 2, 1924, 5, 3}, Case{1, 3, 1924, 6, 4}, Case{1, 1, 1925, 2, 10},
                         Case{1, 3, 1925, 1, 9}, Case{29, 2, 2000, 4, 6}, Case{1, 3, 2000, 5, 7},
                         Case{31, 12, 2007, 6, 12}}) {
        SCOPED_TRACE(testing::Message() << c.d << "." << c.m << "." << c.y);
        const ChartState s = StateFor(c.d, c.m, c.y);
        EXPECT_EQ(DayGan(s), c.gan);
        EXPECT_EQ(DayZhi(s), c.zhi);
    }
}

TEST(MonthPillar, StemFollowsTheYearAndTheMonth) {
    // Rows: last digit of the solar year 4/9, 5/0, 6/1, 7/2, 8/3; columns: months 3..12, 1, 2.
    constexpr std::array<std::array<int, 12>, 5> Table{{{3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4},
                                                        {5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5, 6},
                                                        {7, 8, 9, 10, 1, 2, 3, 4, 5, 6, 7, 8},
                                                        {9, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                                        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}}};
    for (sys_days d = FirstDate; d <= LastDate; d += days{1}) {
        const year_month_day ymd{d};
        const ChartState s = StateFor(static_cast<unsigned>(ymd.day()), static_cast<unsigned>(ymd.month()),
                                      static_cast<unsigned>(static_cast<int>(ymd.year())));
        const int month = SolarMonth(s);
        // SolarYear counts from 1900, since 1900 is added to it below. For example, 24 gives (4 +
        // 6) % 5 = 0 and 30 gives (0 + 6) % 5 = 1.
        const std::size_t row = static_cast<std::size_t>((s.SolarYear % 10 + 6) % 5);  // 4/9 -> 0, 5/0 -> 1 ...
        // Months 3..12 become columns 0..9, and months 1 and 2 become columns 10 and 11, because
        // the row's stem run starts at solar month 3.
        const std::size_t column = static_cast<std::size_t>(month >= 3 ? month - 3 : month + 9);
        ASSERT_EQ(MonthGan(s), Table[row][column]) << test::Ymd(ymd);
        // The same by the year stem: month 3 takes stem (2g mod 10) + 1.
        const int g = YearPillar(1900 + static_cast<int>(s.SolarYear)).gan;
        // Worked case, year stem 1: month 3 gives 2 + 1 + 0 = 3, and month 12 gives 3 + 9 = 12. To
        // agree with Table[0][9] = 2, Wrap must bring that 12 back to 2.
        ASSERT_EQ(MonthGan(s), Wrap(2 * g % 10 + 1 + static_cast<long>(column), 10)) << test::Ymd(ymd);
    }
}

// 1 January 1924 still belongs to solar year 23, which is row 4. Month 1 is column 10 there, so
// its stem is 1. The switch from month 2 to month 3 falls between 4 and 5 February.
TEST(MonthPillar, KnownMonths) {
    struct Case { unsigned d, m, y; int gan, zhi; };
    for (const Case c : {Case{1, 1, 1924, 1, 1}, Case{4, 2, 1924, 2, 2}, Case{5, 2, 1924, 3, 3},
                         Case{10, 10, 1966, 5, 11}, Case{15, 1, 2007, 8, 2}, Case{31, 12, 2007, 9, 1}}) {
        SCOPED_TRACE(testing::Message() << c.d << "." << c.m << "." << c.y);
        const ChartState s = StateFor(c.d, c.m, c.y);
        EXPECT_EQ(MonthGan(s), c.gan);
        // The solar month number doubles as the month branch.
        EXPECT_EQ(SolarMonth(s), c.zhi);
    }
}

TEST(HourPillar, StemFollowsTheDayStemAndTheHour) {
    // Rows: day stems 1/6, 2/7, 3/8, 4/9, 5/10; columns: HourZhi 1..12.
    constexpr std::array<std::array<int, 12>, 5> Table{{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2},
                                                        {3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4},
                                                        {5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5, 6},
                                                        {7, 8, 9, 10, 1, 2, 3, 4, 5, 6, 7, 8},
                                                        {9, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    // Ten consecutive days run through every day stem.
    for (unsigned day = 1; day <= 10; ++day) {
        // StateFor's fourth argument is the hour branch 1..12. Days 1..10 of January 1924 have day
        // stems 6..10 and then 1..5.
        for (unsigned hour = 1; hour <= 12; ++hour) {
            const ChartState s = StateFor(day, 1, 1924, hour);
            // Day stems five apart share a row: (6 - 1) % 5 = 0, the same row as stem 1.
            EXPECT_EQ(HourGan(s), Table[static_cast<std::size_t>((DayGan(s) - 1) % 5)][hour - 1])
                << "day stem " << DayGan(s) << ", hour " << hour;
        }
    }
    // Day stem 6 is row 0, and hour 12 is column 11, which holds 2.
    EXPECT_EQ(HourGan(StateFor(1, 1, 1924, 12)), 2);
    EXPECT_EQ(HourGan(StateFor(5, 1, 1924, 1)), 9);
    EXPECT_EQ(HourGan(StateFor(5, 1, 1924, 2)), 10);
    // Day stem 10 is row 4. Hours 1, 2 and 3 give 9, 10 and then 1, so the stem wraps past 10.
    EXPECT_EQ(HourGan(StateFor(5, 1, 1924, 3)), 1);
    // Day stem 7 is row 1, and hour 11 is column 10, which holds 3.
    EXPECT_EQ(HourGan(StateFor(2, 1, 1924, 11)), 3);
}

}  // namespace
}  // namespace korvilen
