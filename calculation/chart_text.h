// The chart as readable text, laid out like the main window. korvilen-chart
// prints it and the window copies it: one layout for both.
#pragma once

#include "calculation/collecting_view.h"

#include <optional>
#include <string>
#include <string_view>

namespace korvilen {

// The input row as the window's lists show it:
// "Дата рождения: 15 мая 1980   Время рождения: 9:00—11:00   Пол: Ж"
// (without a line end).
void AppendInputLine(std::string& out, const ChartInput& in);
// Whose chart it is, in a few words for a window's title:
// "15 мая 1980, 9:00—11:00, женщина".
void AppendBirthSummary(std::string& out, const ChartInput& in);

// The input line, the two year lines, the pillar table (hour, day, month,
// year), the Gua area, the element area and the luck pillars, from the
// writes of one calculation of `in`; then the detailed chart when there is one.
void AppendChartText(std::string& out, const ChartInput& in, const CollectingView& view,
                     const std::optional<DetailedChart>& detail);

// The detailed chart: a block for each pillar (hour, day, month, year) with
// its stem and the stem's god, its branch, the hidden stems and their gods,
// the stage of life and the nayin, then the luck start counted in days beside
// `startAge`, the start age the window shows.
void AppendDetailedText(std::string& out, const DetailedChart& detail, std::string_view startAge);

// Columns a text takes in a terminal: the Chinese characters (U+3000 to
// U+9FFF, three bytes beginning E3 to E9) take two.
std::size_t Columns(std::string_view utf8) noexcept;
// Appends text and pads it with spaces to width columns.
void WideCell(std::string& out, std::string_view text, std::size_t width);

// "29 дней", "1 день", "3 дня".
std::string DaysText(int days);
// The luck start counted in days beside the start age the window shows:
// "29 дней — 9 лет 8 мес. (возраст в главном окне: 1)".
std::string LuckStartText(const DetailedChart& detail, std::string_view startAge);

}  // namespace korvilen
