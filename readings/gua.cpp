#include "readings/gua.h"

#include "chart/year_tables.h"

#include <algorithm>

namespace korvilen {
namespace {
// By SolarYear mod 9. A man's Gua is 10 - r and a woman's (r + 4) mod 9 + 1,
// r being the digit sum of the year index; the 5 each would get becomes 2 for
// a man and 8 for a woman.
constexpr std::array<int, 9> MaleGua{1, 9, 8, 7, 6, 2, 4, 3, 2};
constexpr std::array<int, 9> FemaleGua{8, 6, 7, 8, 9, 1, 2, 3, 4};

// Every picture has four green and four red squares, each colour numbered 1 to 4.
constexpr bool SquaresComplete(const GuaRow& row) {
    int seen = 0;
    for (const DirectionSquare sq : row.squares) {
        if (sq.rank < 1 || sq.rank > 4) return false;
        seen |= 1 << ((sq.favourable ? 4 : 0) + sq.rank - 1);
    }
    return seen == 0xFF;
}
static_assert(std::ranges::all_of(GuaTable, SquaresComplete));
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

std::array<Compass, 4> Directions(const GuaRow& row, bool favourable) noexcept {
    std::array<Compass, 4> byRank{};
    for (std::size_t i = 0; i < row.squares.size(); ++i) {
        const DirectionSquare sq = row.squares[i];
        if (sq.favourable == favourable) byRank[static_cast<std::size_t>(sq.rank - 1)] = static_cast<Compass>(i);
    }
    return byRank;
}

void PrintGua(const ChartState& s, ChartView& v) {
    const StepScope step(v, DisplayStep::Gua);
    const auto n = GuaNumber(s.SolarYear, s.Sex);
    if (!n) return;
    const auto row = Gua(*n);
    if (!row) return;
    v.SetText(WidgetId::Label_Gua, row->text);
    v.SetText(WidgetId::Label_Bagua, row->trigram);
    v.LoadBitmap(WidgetId::Image_Bagua, row->trigramPicture);
    v.LoadBitmap(WidgetId::Image1, row->directionPicture);
}

}  // namespace korvilen
