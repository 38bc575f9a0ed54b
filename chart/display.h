// The display steps of a calculation, in the order the window shows them.
#pragma once

#include "chart/chart_state.h"
#include "chart/view.h"

namespace korvilen {

// The lunar year line.
void PrintLunar(const ChartState& s, ChartView& v);
// The year pillar and the solar year line; stores YearGan and YearZhi and ends
// by running the month pillar step (v.PrintMonth).
void PrintSolar(ChartState& s, ChartView& v);
// The month pillar.
void PrintMonth(const ChartState& s, ChartView& v);
// The day pillar.
void PrintDay(const ChartState& s, ChartView& v);
// The hour pillar.
void PrintHour(const ChartState& s, ChartView& v);

// Every display step of a calculation, in order: PrintLunar, PrintSolar (with
// its month step), the month step again, PrintGua, ElementFreq, YinYangFreq,
// PrintElement, PrintTable, the day and the hour pillar. Expects SetInputs and
// LookupYears to have run.
void RunDisplaySteps(ChartState& s, ChartView& v);

}  // namespace korvilen
