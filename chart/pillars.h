// The month, day and hour pillar routines. Each is a function of the chart
// state alone, keeps nothing, and is recomputed whenever it is needed.
#pragma once

#include "chart/chart_state.h"

namespace korvilen {

// The stem (1..10) of the month pillar, from SolarYear and SolarMonth.
int MonthGan(const ChartState& s) noexcept;
// The stem (1..10) and branch (1..12) of BirthDate in the cycle of days.
int DayGan(const ChartState& s) noexcept;
int DayZhi(const ChartState& s) noexcept;
// The stem (1..10) of the hour pillar, from the day stem and HourZhi.
int HourGan(const ChartState& s) noexcept;

}  // namespace korvilen
