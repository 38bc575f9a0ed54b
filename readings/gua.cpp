#include "readings/gua.h"

#include "chart/year_tables.h"

namespace korvilen {
namespace {
// By SolarYear mod 9. A man's Gua is 10 - r and a woman's (r + 4) mod 9 + 1,
// r being the digit sum of the year index; the 5 each would get becomes 2 for
// a man and 8 for a woman.
constexpr std::array<int, 9> MaleGua{1, 9, 8, 7, 6, 2, 4, 3, 2};
constexpr std::array<int, 9> FemaleGua{8, 6, 7, 8, 9, 1, 2, 3, 4};
}  // namespace

std::optional<int> GuaNumber(long solarYear, long sex) noexcept {
    if (solarYear < FirstYearIndex || solarYear > LastYearIndex) return std::nullopt;
    const auto m = static_cast<std::size_t>(solarYear % 9);
    if (sex == 1) return MaleGua[m];
    if (sex == 2) return FemaleGua[m];
    return std::nullopt;
}

std::optional<GuaRow> Gua(int number) noexcept {
    for (const GuaRow& row : GuaTable)
        if (row.number == number) return row;
    return std::nullopt;
}

void ShowGua(const GuaRow& row, ChartView& v) {
    v.SetText(WidgetId::Label_Gua, row.text);
    v.SetText(WidgetId::Label_Bagua, row.trigram);
    v.LoadBitmap(WidgetId::Image_Bagua, row.trigramPicture);
    v.LoadBitmap(WidgetId::Image1, row.directionPicture);
}

void PrintGua(const ChartState& s, ChartView& v) {
    if (const auto n = GuaNumber(s.SolarYear, s.Sex))
        if (const auto row = Gua(*n)) ShowGua(*row, v);
}

}  // namespace korvilen
