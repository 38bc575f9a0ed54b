/*
 * Shows the personal element of a chart: the day stem's element in its colour, its stage in the
 * birth's solar month, its five relations found along the producing and overcoming cycles, and the
 * button of its description. StageTable and Buttons are indexed by Element and StageTexts by
 * Stage, so their rows must keep those enums' orders.
 */
#include "readings/personal_element.h"

#include "chart/pillars.h"
#include "chart/solar_month.h"

#include <array>

namespace korvilen {
namespace {

constexpr std::array<std::string_view, 4> StageTexts{
    "в стадии процветания", "в стадии ослабления", "в стадии гибели", "в стадии зарождения"};

// For each element in stem order, its stage in solar months 1..12.
constexpr auto P = Stage::Prosperity, W = Stage::Weakening, D = Stage::Death, B = Stage::Birth;
// Earth's row repeats birth, prosperity and weakening every three months, so it never reaches
// death.
constexpr std::array<std::array<Stage, 12>, 5> StageTable{{
    //  1  2  3  4  5  6  7  8  9  10 11 12
    {B, B, P, P, P, W, W, W, D, D, D, B},  // Wood
    {D, D, B, B, B, P, P, P, W, W, W, D},  // Fire
    {B, P, W, B, P, W, B, P, W, B, P, W},  // Earth: three stages only
    {W, W, D, D, D, B, B, B, P, P, P, W},  // Metal
    {P, P, W, W, W, D, D, D, B, B, B, P},  // Water
}};

constexpr std::array<WidgetId, 5> Buttons{WidgetId::Button_Wood, WidgetId::Button_Fire, WidgetId::Button_Earth,
                                          WidgetId::Button_Metal, WidgetId::Button_Water};

void ShowRelation(ChartView& v, WidgetId w, std::string_view relation, Element e) {
    TextBuffer t;
    // The text is the relation, a colon, and the element's upperWord.
    t << relation << ": " << Describe(e).upperWord;
    v.SetText(w, t.view());
}

}  // namespace

std::string_view StageText(Stage s) noexcept { return StageTexts[static_cast<std::size_t>(s)]; }

std::optional<Stage> StageOf(Element e, long solarMonth) noexcept {
    if (solarMonth < 1 || solarMonth > 12) return std::nullopt;
    return StageTable[static_cast<std::size_t>(e)][static_cast<std::size_t>(solarMonth - 1)];
}

WidgetId ElementButton(Element e) noexcept { return Buttons[static_cast<std::size_t>(e)]; }

void PrintElement(const ChartState& s, ChartView& v) {
    const StepScope step(v, DisplayStep::Element);
    const auto element = ElementOfGan(DayGan(s));
    if (!element) return;
    const ElementRow& row = Describe(*element);
    v.SetFontColour(WidgetId::Label_Element, row.colour);
    v.SetText(WidgetId::Label_Element, row.upperWord);
    v.SetFontColour(WidgetId::Label_Elstad, row.colour);
    // A solar month outside 1..12 leaves the stage text unset, though its colour has already been
    // set.
    if (const auto stage = StageOf(*element, SolarMonth(s)))
        v.SetText(WidgetId::Label_Elstad, StageText(*stage));
    // For Wood, Усиление names Water, Творчество names Fire, Богатство names Earth, Авторитет
    // names Metal, and Окружающие names Wood itself.
    ShowRelation(v, WidgetId::Label_E1, "Усиление", ProducedBy(*element));
    ShowRelation(v, WidgetId::Label_E2, "Творчество", Produces(*element));
    ShowRelation(v, WidgetId::Label_E3, "Богатство", Overcomes(*element));
    ShowRelation(v, WidgetId::Label_E4, "Авторитет", OvercomeBy(*element));
    ShowRelation(v, WidgetId::Label_E5, "Окружающие", *element);
    v.ShowButton(ElementButton(*element));
}

}  // namespace korvilen
