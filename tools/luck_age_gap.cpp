// How far the start age of the luck pillars, as the program reckons it from the
// day of the month alone, lies from the age counted the classical way: the days
// from birth to the nearest start of a solar month (the next one for a forward
// run, the one before for a backward run), three days to a year. Every date of
// the tables and both directions are counted, from the program's own month
// table; the figures printed here are the ones the help states.
//
// usage: luck_age_gap

#include "chart/solar_month.h"
#include "readings/luck_pillars.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono;
using korvilen::Direction;

// Every first day of a solar month in the table, in order.
std::vector<sys_days> MonthStarts() {
    std::vector<sys_days> starts;
    for (int y = korvilen::FirstTableYear; y <= korvilen::LastTableYear; ++y)
        for (unsigned m = 1; m <= 12; ++m)
            starts.push_back(year{y} / month{m} /
                             day{korvilen::SolarMonthTable[static_cast<std::size_t>(y - korvilen::FirstTableYear)][m - 1]});
    return starts;
}

// Days from a birth to the month start that a run counts to: a birth on the
// first day of a month is 0 days past it. None where that start lies outside
// the table (the first days of 1924 backward, the last of 2007 forward).
std::optional<int> DaysToMonthStart(const std::vector<sys_days>& starts, sys_days birth, Direction d) {
    const auto after = std::upper_bound(starts.begin(), starts.end(), birth);  // first start later than the birth
    if (d == Direction::Forward) {
        if (after == starts.end()) return std::nullopt;
        return (*after - birth).count();
    }
    if (after == starts.begin()) return std::nullopt;
    return (birth - *(after - 1)).count();
}

// The figures of one group of births (days of the month 1..7, or 8..31).
struct Gap {
    long cases = 0;
    long withinOneYear = 0;  // |whole years counted - program's age| <= 1
    int largestWhole = 0;    // largest |whole years counted - program's age|
    int largestDays = 0;     // in thirds of a year: largest |days counted - 3 * program's age|
    std::array<long, 11> byWholeGap{};
    std::array<bool, 32> largerOnDay{};  // days of the month with a difference above one year

    void Add(int dayOfMonth, int days, int programAge) {
        const int wholeGap = std::abs(days / 3 - programAge);
        ++cases;
        largerOnDay[static_cast<std::size_t>(dayOfMonth)] |= wholeGap > 1;
        withinOneYear += wholeGap <= 1 ? 1 : 0;
        largestWhole = std::max(largestWhole, wholeGap);
        largestDays = std::max(largestDays, std::abs(days - 3 * programAge));
        ++byWholeGap[static_cast<std::size_t>(std::min(wholeGap, 10))];
    }

    void Print(const char* title) const {
        std::printf("%s: %ld births\n", title, cases);
        std::printf("  largest difference: %d whole years; %d years %d months before dropping the rest\n",
                    largestWhole, largestDays / 3, largestDays % 3 * 4);
        std::printf("  at most one year apart: %ld (%.1f%%)\n", withinOneYear, 100.0 * double(withinOneYear) / double(cases));
        for (std::size_t g = 0; g < byWholeGap.size(); ++g)
            if (byWholeGap[g] != 0)
                std::printf("  %2zu years apart: %8ld (%.1f%%)\n", g, byWholeGap[g], 100.0 * double(byWholeGap[g]) / double(cases));
        std::printf("  more than one year apart on days:");
        for (std::size_t d = 1; d < largerOnDay.size(); ++d)
            if (largerOnDay[d]) std::printf(" %zu", d);
        std::printf("\n");
    }
};

}  // namespace

int main() {
    const std::vector<sys_days> starts = MonthStarts();
    Gap firstWeek, rest;
    long outside = 0;
    const sys_days first = year{korvilen::FirstTableYear} / January / 1;
    const sys_days last = year{korvilen::LastTableYear} / December / 31;
    for (sys_days birth = first; birth <= last; birth += days{1}) {
        const int dayOfMonth = static_cast<int>(static_cast<unsigned>(year_month_day{birth}.day()));
        for (const Direction d : {Direction::Forward, Direction::Backward}) {
            const auto counted = DaysToMonthStart(starts, birth, d);
            if (!counted) {
                ++outside;
                continue;
            }
            const int programAge = *korvilen::StartAge(d, dayOfMonth);
            (dayOfMonth < 8 ? firstWeek : rest).Add(dayOfMonth, *counted, programAge);
        }
    }
    std::printf("Start age of the luck pillars: the program's age against the days to the solar month's start / 3,\n"
                "every date %d-%d, forward and backward (%ld births whose month start lies outside the table left out)\n\n",
                korvilen::FirstTableYear, korvilen::LastTableYear, outside);
    firstWeek.Print("Born on days 1-7");
    rest.Print("Born on days 8-31");
    return 0;
}
