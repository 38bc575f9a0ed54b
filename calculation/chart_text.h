// The chart as readable text, laid out like the main window. korvilen-chart
// prints it and the window copies it: one layout for both.
#pragma once

#include "calculation/collecting_view.h"

#include <string>

namespace korvilen {

// The input row as the window's lists show it:
// "Дата рождения: 15 мая 1980   Время рождения: 9:00—11:00   Пол: Ж"
// (without a line end).
void AppendInputLine(std::string& out, const ChartInput& in);

// The input line, the two year lines, the pillar table (hour, day, month,
// year), the Gua area, the element area and the luck pillars, from the
// writes of one calculation of `in`.
void AppendChartText(std::string& out, const ChartInput& in, const CollectingView& view);

}  // namespace korvilen
