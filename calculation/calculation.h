// A whole calculation: include this to calculate.
//
// input positions -> SetInputs (date check) -> LookupYears -> RunDisplaySteps
//   -> ChartView (the main window's widgets, or korvilen-chart's output)
//
// The pillars (chart/) are at the bottom, the readings (readings/) above them;
// only the sequence of display steps here knows both.
#pragma once

#include "chart/catalogue.h"
#include "chart/chart_state.h"
#include "chart/display.h"
#include "chart/pillars.h"
#include "chart/solar_month.h"
#include "chart/view.h"
#include "chart/year_tables.h"
#include "readings/balance.h"
#include "readings/gua.h"
#include "readings/luck_pillars.h"
#include "readings/personal_element.h"

namespace korvilen {

// Every display step of a calculation, in order: PrintLunar, PrintSolar (with
// its month step), the month step again, PrintGua, ElementFreq, YinYangFreq,
// PrintElement, PrintTable, the day and the hour pillar. Expects SetInputs and
// LookupYears to have run.
void RunDisplaySteps(ChartState& s, ChartView& v);

}  // namespace korvilen
