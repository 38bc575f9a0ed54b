// The display steps of the pillars: the year lines and the four pillars.
#pragma once

#include "chart/chart_state.h"
#include "chart/view.h"

namespace korvilen {

// The lunar year line.
void PrintLunar(const ChartState& s, ChartView& v);
// The year pillar and the solar year line; stores YearGan and YearZhi and ends
// by running the month pillar step.
void PrintSolar(ChartState& s, ChartView& v);
// The month pillar.
void PrintMonth(const ChartState& s, ChartView& v);
// The day pillar.
void PrintDay(const ChartState& s, ChartView& v);
// The hour pillar.
void PrintHour(const ChartState& s, ChartView& v);

}  // namespace korvilen
