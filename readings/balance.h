// How the eight characters of a chart fall among the five elements and
// between yin and yang.
#pragma once

#include "chart/catalogue.h"
#include "chart/chart_state.h"
#include "chart/view.h"

#include <array>

namespace korvilen {

// Year stem, year branch, month stem, month branch, day stem, day branch,
// hour stem, hour branch: stems at even places, branches at odd ones.
using EightCharacters = std::array<long, 8>;
EightCharacters CharactersOf(const ChartState& s) noexcept;

struct Balance {
    std::array<int, 5> elements{};  // by Element
    int yin = 0;
    int yang = 0;
};
// A number outside its table counts under no element and neither polarity.
Balance Count(const EightCharacters& c) noexcept;

// The five element counts: "3/8 — Металл" ...
void ElementFreq(const ChartState& s, ChartView& v);
// The yin and yang counts: "4/8 — Инь", "4/8 — Ян".
void YinYangFreq(const ChartState& s, ChartView& v);

}  // namespace korvilen
