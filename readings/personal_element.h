// The personal element: the element of the day stem, its seasonal stage in
// the birth month, and its five relations to the elements.
#pragma once

#include "chart/catalogue.h"
#include "chart/chart_state.h"
#include "chart/view.h"

#include <optional>

namespace korvilen {

enum class Stage : std::uint8_t { Prosperity, Weakening, Death, Birth };

std::string_view StageText(Stage s) noexcept;
// The stage of an element in a solar month (1..12); Earth is never in death.
std::optional<Stage> StageOf(Element e, long solarMonth) noexcept;

// Producing cycle: Wood, Fire, Earth, Metal, Water, back to Wood.
constexpr Element Produces(Element e) noexcept {
    return static_cast<Element>((static_cast<int>(e) + 1) % 5);
}
constexpr Element ProducedBy(Element e) noexcept {
    return static_cast<Element>((static_cast<int>(e) + 4) % 5);
}
// Overcoming cycle: Wood, Earth, Water, Fire, Metal, back to Wood; in the
// order of the stems that is two steps on.
constexpr Element Overcomes(Element e) noexcept {
    return static_cast<Element>((static_cast<int>(e) + 2) % 5);
}
constexpr Element OvercomeBy(Element e) noexcept {
    return static_cast<Element>((static_cast<int>(e) + 3) % 5);
}

// The element button that opens the description of an element.
WidgetId ElementButton(Element e) noexcept;

void PrintElement(const ChartState& s, ChartView& v);

}  // namespace korvilen
