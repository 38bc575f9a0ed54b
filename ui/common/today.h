// Today's date, for what a window marks as "сейчас": the one place the
// windows read the system clock. A test sets the day it wants instead.
#pragma once

#include <chrono>
#include <optional>

namespace korvilen::ui {

// The local date of the system clock, or the day set by SetToday.
std::chrono::year_month_day Today();
// From now on Today gives this day; none gives the clock back.
void SetToday(std::optional<std::chrono::year_month_day> day);

}  // namespace korvilen::ui
