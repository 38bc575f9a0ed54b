// Dates, the two year tables and the solar months.
#include "recording_view.h"

#include <gtest/gtest.h>

namespace korvilen {
namespace {

using namespace std::chrono;
using test::StateFor;

// Each case is a day, month and year, plus whether EncodeDate must accept it. 1924 and 2000 are
// leap years, so 29 February passes there but fails in 1925. The 31st of a 30-day month and 30
// February are refused. The date in the trace is printed day first, matching the order of the
// other tests.
TEST(BirthDate, RefusesDatesThatDoNotExist) {
    struct Case { int y; unsigned m, d; bool ok; };
    for (const Case c : {Case{1924, 2, 29, true}, Case{2000, 2, 29, true}, Case{1925, 2, 29, false},
                         Case{1930, 2, 30, false}, Case{1999, 4, 31, false}, Case{1950, 6, 31, false},
                         Case{2007, 12, 31, true}, Case{1924, 1, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.d << "." << c.m << "." << c.y);
        if (c.ok) {
            EXPECT_NO_THROW(EncodeDate(c.y, c.m, c.d));
        } else {
            EXPECT_THROW(EncodeDate(c.y, c.m, c.d), DateError);
        }
    }
    // A plain try/catch is used so the exact message of the DateError can be compared. FAIL() is
    // reached only if EncodeDate returns instead of throwing.
    try {
        EncodeDate(1925, 2, 29);
        FAIL();
    } catch (const DateError& e) {
        EXPECT_STREQ(e.what(), "Invalid argument to date encode");
    }
}

TEST(BirthDate, ValueCountsDaysAndDecodesBack) {
    // The value counts days from 30 December 1899. From there, 1900 to 1923 give 24·365 + 5 leap
    // days = 8765 days, and the two days to 1 January 1924 make 8767.
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1924, 1, 1), 8767.0);
    // This checks a round trip over every day of the supported range. ASSERT stops at the first
    // date that does not decode back to itself, rather than reporting thousands of failures.
    for (sys_days d = FirstDate; d <= LastDate; d += days{1}) {
        const year_month_day ymd{d};
        const double v = EncodeDate(static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                                    static_cast<unsigned>(ymd.day()));
        ASSERT_EQ(DecodeDate(v), ymd);
    }
}

TEST(BirthDate, ImpossibleDateKeepsTheLastCalculation) {
    ChartState s = StateFor(15, 5, 1980, 6, 2);
    const ChartState before = s;
    // 31 April does not exist, so the date check inside SetInputs throws.
    EXPECT_THROW(SetInputs(s, 31, 4, 1990, 12, 1), DateError);
    // The five selections are taken, the date and everything after it are not.
    EXPECT_EQ(s.BirthDay, 31);
    EXPECT_EQ(s.BirthMonth, 4);
    EXPECT_EQ(s.BirthYear, 1990);
    EXPECT_EQ(s.HourZhi, 12u);
    EXPECT_EQ(s.Sex, 1);
    EXPECT_EQ(s.BirthDate, before.BirthDate);
    EXPECT_EQ(s.LunarYear, before.LunarYear);
    EXPECT_EQ(s.SolarYear, before.SolarYear);
}

// The fields are day, month and year, in the argument order of StateFor. Then come the expected
// lunar and solar year rows, each numbered as the year minus 1900.
struct YearCase {
    unsigned d, m, y;
    unsigned lunar, solar;
};

TEST(YearTables, BoundaryDates) {
    // The cases sit on both sides of each new year. For example, 24 January 1925 is still lunar 24
    // and 25 January is lunar 25, while the solar year stays 24 until 4 February 1925. The lunar
    // year can trail the solar one (14 February 1972: 71 and 72) or lead it (25 January 1925: 25
    // and 24).
    for (const YearCase c : {
             YearCase{1, 1, 1924, 23, 23}, YearCase{4, 2, 1924, 23, 23}, YearCase{5, 2, 1924, 24, 24},
             YearCase{24, 1, 1925, 24, 24}, YearCase{25, 1, 1925, 25, 24}, YearCase{30, 1, 1925, 25, 24},
             YearCase{3, 2, 1925, 25, 24}, YearCase{4, 2, 1925, 25, 25}, YearCase{4, 2, 1947, 47, 47},
             YearCase{4, 2, 1948, 47, 47}, YearCase{5, 2, 1948, 47, 48}, YearCase{10, 2, 1948, 48, 48},
             YearCase{14, 2, 1972, 71, 72}, YearCase{15, 2, 1972, 72, 72}, YearCase{16, 1, 1972, 71, 71},
             YearCase{2, 2, 1973, 72, 72}, YearCase{3, 2, 1973, 73, 72}, YearCase{4, 2, 1973, 73, 73},
             YearCase{6, 2, 1978, 77, 78}, YearCase{7, 2, 1978, 78, 78}, YearCase{21, 1, 2004, 103, 103},
             YearCase{22, 1, 2004, 104, 103}, YearCase{3, 2, 2004, 104, 103}, YearCase{4, 2, 2004, 104, 104}, YearCase{1, 1, 2007, 106, 106}, YearCase{31, 12, 2007, 107, 107}}) {
        SCOPED_TRACE(testing::Message() << c.d << "." << c.m << "." << c.y);
        const ChartState s = StateFor(c.d, c.m, c.y);
        EXPECT_EQ(s.LunarYear, c.lunar);
        EXPECT_EQ(s.SolarYear, c.solar);
    }
}

// For each table and each date, the rows whose half-open range [first, end) holds the date are
// counted. Exactly one match means the rows neither overlap nor leave gaps, and LookupYear must
// return that row's index. A day outside the range on either side must give an empty result.
TEST(YearTables, EveryDateLiesInExactlyOneRow) {
    for (const YearTable* t : {&LunarYearTable, &SolarYearTable}) {
        for (sys_days d = FirstDate; d <= LastDate; d += days{1}) {
            int rows = 0, index = 0;
            for (const YearRow& r : *t)
                if (r.first <= d && d < r.end) ++rows, index = r.index;
            ASSERT_EQ(rows, 1) << test::Ymd(year_month_day{d});
            ASSERT_EQ(LookupYear(*t, d), index);
        }
        EXPECT_FALSE(LookupYear(*t, FirstDate - days{1}));
        EXPECT_FALSE(LookupYear(*t, LastDate + days{1}));
    }
}

TEST(YearTables, SolarYearsBeginOnTheFourthOrFifthOfFebruary) {
    // Days of February, 1923 to 2008, in rows of ten years from 1920.
    constexpr std::array<unsigned, 86> Starts{
        5, 5, 4, 4, 5, 5, 4,                // 1923-1929
        4, 5, 5, 4, 4, 5, 5, 4, 4, 5,       // 1930s
        5, 4, 4, 5, 5, 4, 4, 4, 5, 4,       // 1940s
        4, 4, 5, 4, 4, 4, 5, 4, 4, 4,       // 1950s
        5, 4, 4, 4, 5, 4, 4, 4, 5, 4,       // 1960s
        4, 4, 5, 4, 4, 4, 5, 4, 4, 4,       // 1970s
        5, 4, 4, 4, 4, 4, 4, 4, 4, 4,       // 1980s
        4, 4, 4, 4, 4, 4, 4, 4, 4, 4,       // 1990s
        4, 4, 4, 4, 4, 4, 4, 4, 4};         // 2000-2008
    // Starts is indexed by y − 1923. For example, 1948 is index 25, which is the ninth value of
    // the 1940s row, 5. That agrees with the solar year 48 beginning on 5 February 1948 in the
    // boundary cases.
    for (int y = 1923; y <= 2008; ++y)
        EXPECT_EQ(SolarYearStartDay(y), Starts[static_cast<std::size_t>(y - 1923)]) << y;
}

// The fields are a day, month and year, and the solar month expected for that date. Month 1 begins
// in early December, month 2 in early January, and month 3 with the solar year.
struct MonthCase {
    unsigned d, m, y;
    int month;
};

TEST(SolarMonth, FirstDaysBelongToTheirMonth) {
    // Most cases come in pairs: the last day of one solar month and the first day of the next. 6
    // and 7 December 2007 show month 12 giving way to month 1.
    for (const MonthCase c : {
             MonthCase{1, 1, 1924, 1}, MonthCase{5, 1, 1924, 1}, MonthCase{6, 1, 1924, 2},
             MonthCase{4, 2, 1924, 2}, MonthCase{5, 2, 1924, 3}, MonthCase{3, 2, 1926, 2},
             MonthCase{4, 2, 1926, 3}, MonthCase{3, 2, 1984, 2}, MonthCase{4, 2, 1984, 3},
             MonthCase{4, 1, 1948, 1}, MonthCase{5, 1, 1948, 2}, MonthCase{4, 2, 1948, 2},
             MonthCase{5, 2, 1948, 3}, MonthCase{4, 3, 1976, 3}, MonthCase{5, 3, 1976, 4},
             MonthCase{3, 4, 1976, 4}, MonthCase{4, 4, 1976, 5}, MonthCase{5, 1, 1933, 1},
             MonthCase{7, 1, 1933, 2}, MonthCase{7, 7, 1951, 7}, MonthCase{8, 7, 1951, 8},
             MonthCase{6, 7, 1953, 7}, MonthCase{7, 7, 1953, 8}, MonthCase{7, 8, 1953, 8},
             MonthCase{8, 8, 1953, 9}, MonthCase{7, 10, 1966, 10}, MonthCase{8, 10, 1966, 11},
             MonthCase{7, 11, 1966, 11}, MonthCase{8, 11, 1966, 12}, MonthCase{6, 12, 2007, 12},
             MonthCase{7, 12, 2007, 1}, MonthCase{31, 12, 2007, 1}, MonthCase{7, 12, 1926, 12},
             MonthCase{8, 12, 1926, 1}}) {
        SCOPED_TRACE(testing::Message() << c.d << "." << c.m << "." << c.y);
        EXPECT_EQ(SolarMonth(StateFor(c.d, c.m, c.y)), c.month);
    }
}

TEST(SolarMonth, DaysOnWhichTheOldListWasSilentTakeTheMonthOfTheirSolarTerm) {
    // In each of these years, 4 January must still be in month 1 and 5 January must begin month 2.
    for (const unsigned y : {1949u, 1953u, 1957u, 1961u, 1965u, 1969u, 1973u, 1977u, 1981u, 1986u, 1990u,
                             1994u, 1998u, 2002u, 2006u}) {
        EXPECT_EQ(SolarMonth(StateFor(4, 1, y)), 1) << y;
        EXPECT_EQ(SolarMonth(StateFor(5, 1, y)), 2) << y;
    }
    for (const MonthCase c : {MonthCase{5, 1, 1933, 1}, MonthCase{6, 1, 1933, 2}, MonthCase{6, 8, 1933, 8},
                              MonthCase{7, 8, 1933, 8}, MonthCase{8, 8, 1933, 9}, MonthCase{4, 6, 1968, 6},
                              MonthCase{5, 6, 1968, 7}, MonthCase{6, 11, 1997, 11}, MonthCase{7, 11, 1997, 12}}) {
        SCOPED_TRACE(testing::Message() << c.d << "." << c.m << "." << c.y);
        EXPECT_EQ(SolarMonth(StateFor(c.d, c.m, c.y)), c.month);
    }
}

TEST(SolarMonth, MonthsFollowInOrderAndAgreeWithTheSolarYears) {
    // The walk starts from the month of 1 January 1924, so the loop begins one day later.
    int previous = SolarMonth(StateFor(1, 1, 1924));
    for (sys_days d = FirstDate + days{1}; d <= LastDate; d += days{1}) {
        const year_month_day ymd{d};
        const ChartState s = StateFor(static_cast<unsigned>(ymd.day()), static_cast<unsigned>(ymd.month()),
                                      static_cast<unsigned>(static_cast<int>(ymd.year())));
        const int m = SolarMonth(s);
        // Each day is in the month of the day before or in the next one.
        ASSERT_TRUE(m == previous || m == previous % 12 + 1) << test::Ymd(ymd);
        // Month 3 begins with the solar year: before it lie months 1 and 2 of the year before.
        const int y = static_cast<int>(ymd.year());
        // The solar year of year y begins on February SolarYearStartDay(y). Any earlier date
        // belongs to the year before. For example, 3 February 1925 gives 1925 − 1900 − 1 = 24.
        const bool beforeSpring = d < sys_days{year{y} / February / day{SolarYearStartDay(y)}};
        ASSERT_EQ(s.SolarYear, static_cast<unsigned>(y - 1900 - (beforeSpring ? 1 : 0))) << test::Ymd(ymd);
        if (ymd.month() <= February) {
            // In January and February, months 1 and 2 are exactly the days before the solar year
            // starts.
            ASSERT_EQ(m <= 2, beforeSpring) << test::Ymd(ymd);
        }
        // A solar month starts within the first nine days of its calendar month.
        const auto dayOfMonth = static_cast<unsigned>(ymd.day());
        // Only a day on which the month changes is checked, so this asserts only the first day of
        // each solar month.
        if (m != previous) {
            ASSERT_TRUE(dayOfMonth >= 4 && dayOfMonth <= 9) << test::Ymd(ymd);
        }
        previous = m;
    }
}

}  // namespace
}  // namespace korvilen
