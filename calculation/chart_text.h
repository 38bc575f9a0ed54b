// The chart as readable text, laid out like the main window. korvilen-chart
// prints it and the window copies it: one layout for both.
#pragma once

#include "calculation/collecting_view.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvilen {

// The window's hour list, by position (HOUR - 1): the two-hour periods of birth.
inline constexpr std::array<std::string_view, 12> HourListTexts{
    "0:00—1:00", "1:00—3:00", "3:00—5:00", "5:00—7:00", "7:00—9:00", "9:00—11:00",
    "11:00—13:00", "13:00—15:00", "15:00—17:00", "17:00—19:00", "19:00—21:00", "21:00—23:00"};

// The hour list's entry for a period 1..12 ("9:00—11:00"); empty outside.
constexpr std::string_view HourListText(unsigned hour) noexcept {
    return hour >= 1 && hour <= 12 ? HourListTexts[hour - 1] : std::string_view();
}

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

// The same chart laid out once as lines of cells: the text pads each cell
// to its width, the copied HTML makes each a cell of a table, so that both
// hold the same cells in the same order.
struct TextCell {
    std::string text;
    std::size_t width = 0;  // in the text: padded with spaces to this many characters
    std::size_t after = 0;  // then this many spaces more
    std::size_t span = 1;   // in HTML: the table columns it takes
};
struct TextLine {
    std::size_t indent = 0;  // spaces before the first cell, in the text
    bool header = false;     // a table's heading row, in HTML
    std::vector<TextCell> cells;  // none: a blank line
};
// The lines of AppendChartText before the detailed chart.
std::vector<TextLine> ChartTextLines(const ChartInput& in, const CollectingView& view);
// Each line with its cells padded, trailing blanks dropped, and a line end.
void AppendTextLines(std::string& out, std::span<const TextLine> lines);
// A line of one cell as a paragraph; lines of several cells that follow each
// other as the rows of one table (border 1), padded to its widest row.
void AppendHtmlLines(std::string& out, std::span<const TextLine> lines);
// The detailed chart as one HTML table: a column for each pillar under its
// caption and characters ("ЧАС 壬辰"), a row for each line of TabulateDetailed,
// the hidden stems one to a line.
void AppendDetailedHtml(std::string& out, const DetailedChart& detail);
// Text with &, <, > and " written as HTML entities.
void AppendHtmlEscaped(std::string& out, std::string_view text);

// The pillars' captions, in the window's order (that of PillarPlace).
inline constexpr std::array<std::string_view, 4> PillarCaptions{"ЧАС", "ДЕНЬ", "МЕСЯЦ", "ГОД"};

// The detailed chart as a table: a column for each pillar in the window's
// order, a line for each reading, the characters with their Russian names
// beside them. The detailed chart window shows it, AppendDetailedText prints
// it pillar by pillar, the window's copy makes an HTML table of it: one set
// of captions and cells for all of them.
enum class DetailLine : std::uint8_t { Stem, Branch, HiddenStems, Stage, Nayin };
inline constexpr std::size_t DetailLineCount = 5;

// "Скрытые стволы (藏干)": the caption of a line.
std::string DetailLineCaption(DetailLine line);

struct DetailedTable {
    std::array<std::string, 4> pillars;  // each pillar's two characters, "壬辰"
    // cells[line][pillar]: the cell's lines, top to bottom; one for every line
    // but the hidden stems, which have one to three.
    std::array<std::array<std::vector<std::string>, 4>, DetailLineCount> cells;

    const std::vector<std::string>& Cell(DetailLine line, std::size_t pillar) const {
        return cells[static_cast<std::size_t>(line)][pillar];
    }
};

// Stem:        "壬 Жэнь — Ранящий чиновник (伤官)" (the day's: "Хозяин дня (日主)")
// Branch:      "辰 Чэнь"
// HiddenStems: "戊 У — Прямая печать (正印)", one line each
// Stage:       "Могила (墓)"
// Nayin:       "Вода длинной реки (长流水)"
DetailedTable TabulateDetailed(const DetailedChart& detail);

// The detailed chart: a block for each pillar (hour, day, month, year) with
// the lines of its column under their captions, then the luck start counted
// in days beside `startAge`, the start age the window shows.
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
