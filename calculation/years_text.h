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

// The words of the chart in time that the text and the window share.
// "4, с 15.09.2023 — 5", "нет, с 15.09.1983 — 1", "5": the luck pillars in
// force in a year.
std::string LuckInForceText(const ChartYears& c, const YearReading& y);
// "庚辰  Гэн-Чэнь"
std::string PillarText(Pillar p);
// "15.09.1983—15.09.1993"
std::string LuckDatesText(const DatedLuckPillar& l);
// "3 года 4 мес."
std::string LuckAgeText(const DatedLuckPillar& l);
// "癸 Прямое богатство (正财)" for each hidden stem, joined by the separator.
std::string HiddenStemsText(const YearReading& y, std::string_view separator);
// "10 дней — 3 года 4 мес.": the luck start counted in days.
std::string LuckStartInDaysText(const LuckStart& start);

}  // namespace korvilen
