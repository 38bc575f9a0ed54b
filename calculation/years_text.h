// The chart in time as readable text: korvilen-chart --years prints it after
// the chart. The words are the core's (readings/years.h, readings/relations.h).
#pragma once

#include "readings/years.h"

#include <string>

namespace korvilen {

// The luck pillars in dates, each with its stem's god and its relations with
// the chart; the chart's own relations; then the years of the range, each with
// its start, the luck pillars in force, its stem's god, its hidden stems and
// its relations.
void AppendYearsText(std::string& out, const ChartYears& c, YearRange range);

// "4, с 15.09.2023 — 5", "нет, с 15.09.1983 — 1", "5": the luck pillars in
// force in a year, as the years' lines show them.
std::string LuckInForceText(const ChartYears& c, const YearReading& y);

}  // namespace korvilen
