#include "chart/pillars.h"

#include "chart/catalogue.h"
#include "chart/solar_month.h"

#include <array>
#include <chrono>

namespace korvilen {
namespace {
using namespace std::chrono;

// 1 January 1924 is day 16 of the cycle of sixty: stem 6, branch 4.
constexpr sys_days CycleOrigin{year{1924} / January / 1};
constexpr int OriginGan = 6;
constexpr int OriginZhi = 4;

long DaysFromOrigin(const ChartState& s) noexcept {
    constexpr long Origin = (CycleOrigin - DateEpoch).count();
    return DayNumber(s.BirthDate) - Origin;
}

// The stem of month 3, by the last digit of the solar year: the five pairs of
// year stems that share a first month.
constexpr std::array<int, 10> FirstMonthGanByDigit{5, 7, 9, 1, 3, 5, 7, 9, 1, 3};

// The stem of hour 1, by day stem 1..10.
constexpr std::array<int, 10> FirstHourGan{1, 3, 5, 7, 9, 1, 3, 5, 7, 9};
}  // namespace

int MonthGan(const ChartState& s) noexcept {
    const int first = FirstMonthGanByDigit[s.SolarYear % 10];
    const int m = SolarMonth(s);
    const int k = m >= 3 ? m - 3 : m + 9;  // place after month 3: 0..11
    return Wrap(first + k, 10);
}

int DayGan(const ChartState& s) noexcept { return Wrap(OriginGan + DaysFromOrigin(s), 10); }

int DayZhi(const ChartState& s) noexcept { return Wrap(OriginZhi + DaysFromOrigin(s), 12); }

int HourGan(const ChartState& s) noexcept {
    const int first = FirstHourGan[static_cast<std::size_t>(DayGan(s) - 1)];
    return Wrap(first + static_cast<long>(s.HourZhi) - 1, 10);
}

}  // namespace korvilen
