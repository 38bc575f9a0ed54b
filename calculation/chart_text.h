// The chart as readable text, laid out like the main window. korvilen-chart
// prints it and the window copies it: one layout for both.
#pragma once

#include "calculation/collecting_view.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace korvilen {

// The window's hour list, by position (HOUR - 1): the two-hour periods of birth.
inline constexpr std::array<std::string_view, 12> HourListTexts{
    "0:00—1:00", "1:00—3:00", "3:00—5:00", "5:00—7:00", "7:00—9:00", "9:00—11:00",
    "11:00—13:00", "13:00—15:00", "15:00—17:00", "17:00—19:00", "19:00—21:00", "21:00—23:00"};

// The months as a date names them ("15 мая 1980"), January first.
inline constexpr std::array<std::string_view, 12> MonthGenitives{
    "января", "февраля", "марта", "апреля", "мая", "июня",
    "июля", "августа", "сентября", "октября", "ноября", "декабря"};

// The hour list's entry for a period 1..12 ("9:00—11:00"); empty outside.
constexpr std::string_view HourListText(unsigned hour) noexcept {
    return hour >= 1 && hour <= 12 ? HourListTexts[hour - 1] : std::string_view();
}

// The input row as the window's lists show it:
// "Дата рождения: 15 мая 1980   Время рождения: 9:00—11:00   Пол: Ж"
// (without a line end).
void AppendInputLine(std::string& out, const ChartInput& in);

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

// "29 дней", "1 день", "3 дня".
std::string DaysText(int days);
// The luck start counted in days beside the start age the window shows:
// "29 дней — 9 лет 8 мес. (возраст в главном окне: 1)".
std::string LuckStartText(const DetailedChart& detail, std::string_view startAge);

}  // namespace korvilen
