// True solar time -> the chart's date and its period in the hour list, and
// the notes where that answer is uncertain.
#pragma once

#include "birth_time/birth_time.h"

#include <chrono>
#include <vector>

namespace korvilen::birth_time {

struct Period {
    std::chrono::year_month_day date;
    int position;  // 0..11 in the hour list
};

// 0:00-1:00 is position 0 of its own date, 1:00-3:00 position 1, ...
// 21:00-23:00 position 11; 23:00-24:00 is position 0 of the next date (the
// school in which the day changes at 23:00, the only one the lists can show).
Period PeriodOf(std::chrono::local_seconds trueSolar) noexcept;

// The notes on a period: the other midnight school's chart for 23:00-24:00,
// a period edge within five minutes, a solar month beginning on the date.
// The chart's date must lie within 1924..2007.
std::vector<Note> PeriodNotes(std::chrono::local_seconds trueSolar, const Period& period);

}  // namespace korvilen::birth_time
