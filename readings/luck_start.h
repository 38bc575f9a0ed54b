// The start of the luck pillars counted in days, the traditional way: the days
// from the birth to the edge of its solar month in the direction the luck
// pillars run, three days to a year. It stands beside the start age of the
// main window, which is reckoned from the day of the month alone.
#pragma once

#include "chart/chart_state.h"
#include "chart/text_buffer.h"

#include <optional>

namespace korvilen {

struct LuckStart {
    int days;    // 0..31: to the next month's first day (forward) or back to this month's (backward)
    int years;   // days / 3
    int months;  // each day left over is four months: 0, 4 or 8
};

constexpr LuckStart LuckStartFromDays(int days) noexcept { return {days, days / 3, days % 3 * 4}; }

// Forward, the days from the birth date to the first day of the next solar
// month; backward, the days back to the first day of the birth's solar month.
// The direction is that of the luck pillars; empty when it has none (a sex or
// year stem outside their ranges) or the date lies outside the table.
std::optional<LuckStart> LuckStartInDays(const ChartState& s) noexcept;

// "9 лет 8 мес.", "1 год", "4 мес.", "0 лет": the years when there are any or
// no months, then the months when there are any.
void FormatAge(TextBuffer& out, int years, int months);
void FormatLuckStart(TextBuffer& out, LuckStart start);

}  // namespace korvilen
