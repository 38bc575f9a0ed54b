/*
 * Stores the entered birth data in the chart state as a day count from DateEpoch, then finds the
 * lunar and solar year indices for that day. SetInputs must run before LookupYears, which reads
 * only BirthDate.
 */
#include "chart/chart_state.h"

#include "chart/year_tables.h"


namespace korvilen {
using namespace std::chrono;

double EncodeDate(int y, unsigned m, unsigned d) {
    const year_month_day date{year{y}, month{m}, day{d}};
    // ok() turns away dates such as 31 April or 29 February 1925 before any day is counted.
    if (!date.ok()) throw DateError();
    return static_cast<double>((sys_days{date} - DateEpoch).count());
}


void SetInputs(ChartState& s, unsigned day, unsigned month, unsigned year, unsigned hourZhi, int sex) {
    s.BirthDay = static_cast<std::uint16_t>(day);
    s.BirthMonth = static_cast<std::uint16_t>(month);
    s.BirthYear = static_cast<std::uint16_t>(year);
    s.HourZhi = hourZhi;
    s.Sex = sex;
    s.BirthDate = EncodeDate(static_cast<int>(year), month, day);
}

void LookupYears(ChartState& s) noexcept {
    const sys_days d = DateEpoch + days{DayNumber(s.BirthDate)};
    // A day found in neither table leaves the earlier LunarYear or SolarYear in place, since the
    // state is never cleared.
    if (const auto lunar = LookupYear(LunarYearTable, d)) s.LunarYear = static_cast<std::uint32_t>(*lunar);
    if (const auto solar = LookupYear(SolarYearTable, d)) s.SolarYear = static_cast<std::uint32_t>(*solar);
}

}  // namespace korvilen
