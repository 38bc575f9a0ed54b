/*
 * Gathers a chart's eight characters from the state's year fields and the pillar helpers, then
 * counts them by element and by yin or yang, and writes those counts to the view's labels.
 * ElementFreq and YinYangFreq each rebuild and recount from the state on their own.
 */
#include "readings/balance.h"

#include "chart/pillars.h"
#include "chart/solar_month.h"

namespace korvilen {

EightCharacters CharactersOf(const ChartState& s) noexcept {
    return {s.YearGan, s.YearZhi, MonthGan(s), SolarMonth(s), DayGan(s), DayZhi(s), HourGan(s), s.HourZhi};
}

Balance Count(const EightCharacters& c) noexcept {
    Balance b;
    for (std::size_t i = 0; i < c.size(); ++i) {
        // Even positions hold stems and odd ones hold branches, which decides the table used for
        // the element.
        const bool stem = i % 2 == 0;
        const auto element = stem ? ElementOfGan(c[i]) : ElementOfZhi(c[i]);
        // An out-of-range character also skips the polarity count, so yin plus yang can fall below
        // eight.
        if (!element) continue;
        ++b.elements[static_cast<std::size_t>(*element)];
        ++(PolarityOf(c[i]) == Polarity::Yin ? b.yin : b.yang);
    }
    return b;
}

namespace {
void ShowCount(ChartView& v, WidgetId w, int count, std::string_view word) {
    TextBuffer t;
    // For example, a count of 3 shows as "3/8 — " followed by the word.
    t << static_cast<unsigned>(count) << "/8 \u2014 " << word;
    v.SetText(w, t.view());
}
}  // namespace

void ElementFreq(const ChartState& s, ChartView& v) {
    const StepScope step(v, DisplayStep::ElementFreq);
    const Balance b = Count(CharactersOf(s));
    // This fixes the order the labels are written in, independent of the enum's numbering.
    constexpr std::array<std::pair<WidgetId, Element>, 5> order{{
        {WidgetId::Label_MetalFr, Element::Metal},
        {WidgetId::Label_WaterFr, Element::Water},
        {WidgetId::Label_EarthFr, Element::Earth},
        {WidgetId::Label_FireFr, Element::Fire},
        {WidgetId::Label_WoodFr, Element::Wood},
    }};
    for (const auto& [widget, element] : order)
        ShowCount(v, widget, b.elements[static_cast<std::size_t>(element)], Describe(element).word);
}

void YinYangFreq(const ChartState& s, ChartView& v) {
    const StepScope step(v, DisplayStep::YinYangFreq);
    const Balance b = Count(CharactersOf(s));
    ShowCount(v, WidgetId::Label_YinFr, b.yin, "Инь");
    ShowCount(v, WidgetId::Label_YangFr, b.yang, "Ян");
}

}  // namespace korvilen
