// The whole chart core: include this to calculate.
//
// input positions -> SetInputs (date check) -> LookupYears -> RunDisplaySteps
//   -> ChartView (the main window's widgets, or korvilen-chart's output)
#pragma once

#include "chart/catalogue.h"
#include "chart/chart_state.h"
#include "chart/display.h"
#include "chart/pillars.h"
#include "chart/solar_month.h"
#include "chart/view.h"
#include "chart/year_tables.h"
