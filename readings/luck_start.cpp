/*
 * Turns the days between a birth and the edge of its solar month into a luck start in years and
 * months, and writes such an age in Russian.
 */
#include "readings/luck_start.h"

#include "chart/solar_month.h"
#include "readings/luck_pillars.h"

namespace korvilen {

std::optional<LuckStart> LuckStartInDays(const ChartState& s) noexcept {
    const auto direction = LuckDirection(s.Sex, s.YearGan);
    const auto span = SolarMonthSpanOf(DecodeDate(s.BirthDate));
    if (!direction || !span) return std::nullopt;
    const std::chrono::sys_days birth{DecodeDate(s.BirthDate)};
    // A forward birth five days before the next solar month gives 5 days, which is 1 year and 8
    // months.
    const auto days = *direction == Direction::Forward ? span->next - birth : birth - span->first;
    return LuckStartFromDays(static_cast<int>(days.count()));
}

void FormatAge(TextBuffer& out, int years, int months) {
    if (years > 0 || months == 0) {
        const int last = years % 10;
        // The teens 11..19 take лет; otherwise a last digit of 1 takes год and 2..4 take года, as
        // in 21 год and 23 года.
        const bool teen = years % 100 / 10 == 1;
        out << static_cast<unsigned>(years)
            << (!teen && last == 1 ? " год" : !teen && last >= 2 && last <= 4 ? " года" : " лет");
    }
    if (months > 0) {
        if (years > 0) out << " ";
        out << static_cast<unsigned>(months) << " мес.";
    }
}

void FormatLuckStart(TextBuffer& out, LuckStart start) { FormatAge(out, start.years, start.months); }

}  // namespace korvilen
