/*
 * Writes the year lines and the four pillars of a calculation into a ChartView as label texts,
 * pictures and font colours. Each step runs inside a StepScope for its DisplayStep. The pillar
 * numbers come from the routines in pillars.h, recomputed from the state on each call.
 */
#include "chart/display.h"

#include "chart/catalogue.h"
#include "chart/pillars.h"
#include "chart/solar_month.h"
#include "chart/year_tables.h"

namespace korvilen {
namespace {

// Both ends count; an index outside them leaves that year step's widgets untouched.
bool InYearRange(std::uint32_t index) noexcept {
    return index >= FirstYearIndex && index <= LastYearIndex;
}

// A stem or branch shown as a label with its picture beside it.
void ShowGan(ChartView& v, WidgetId label, WidgetId image, int n) {
    // A number outside the table leaves both the label and its picture as they were.
    if (const auto g = Gan(n)) {
        v.SetText(label, g->label);
        v.LoadBitmap(image, g->picture);
    }
}
void ShowZhi(ChartView& v, WidgetId label, WidgetId image, int n) {
    if (const auto z = Zhi(n)) {
        v.SetText(label, z->label);
        v.LoadBitmap(image, z->picture);
    }
}

// index counts years from 1900, so 1900 + index is the Gregorian year in which the Chinese year
// began; text and colour both come from that one year.
void ShowYearLine(ChartView& v, WidgetId label, int index, YearSpan span) {
    TextBuffer line;
    YearLine(line, 1900 + index, span.first, span.last);
    v.SetFontColour(label, YearColour(1900 + index));
    v.SetText(label, line.view());
}

}  // namespace

void PrintLunar(const ChartState& s, ChartView& v) {
    const StepScope step(v, DisplayStep::Lunar);
    // Out of range, the lunar label keeps whatever text it had before.
    if (!InYearRange(s.LunarYear)) return;
    const int index = static_cast<int>(s.LunarYear);
    ShowYearLine(v, WidgetId::Label_YLunarAnimal, index, LunarYearSpan(index));
}

void PrintSolar(ChartState& s, ChartView& v) {
    const StepScope step(v, DisplayStep::Solar);
    if (InYearRange(s.SolarYear)) {
        const int index = static_cast<int>(s.SolarYear);
        // For SolarYear 23 this is 1923: stem 10 and branch 12, which are also stored in YearGan
        // and YearZhi.
        const Pillar p = YearPillar(1900 + index);
        const GanRow& gan = GanTable[static_cast<std::size_t>(p.gan - 1)];
        const ZhiRow& zhi = ZhiTable[static_cast<std::size_t>(p.zhi - 1)];
        v.SetText(WidgetId::Label_YSolarGan, gan.label);
        v.SetText(WidgetId::Label_YSolarZhi, zhi.label);
        s.YearGan = static_cast<std::uint32_t>(p.gan);
        s.YearZhi = static_cast<std::uint32_t>(p.zhi);
        v.LoadBitmap(WidgetId::Image_YSolarGan, gan.picture);
        v.LoadBitmap(WidgetId::Image_YSolarZhi, zhi.picture);
        ShowYearLine(v, WidgetId::Label_YSolarAnimal, index, SolarYearSpan(index));
    }
    // Outside the range check, so the month pillar is shown even when the solar year is out of
    // range; MonthGan then reads SolarYear as it stands.
    PrintMonth(s, v);
}

void PrintMonth(const ChartState& s, ChartView& v) {
    const StepScope step(v, DisplayStep::Month);
    ShowGan(v, WidgetId::Label_Mgan, WidgetId::Image_Mgan, MonthGan(s));
    ShowZhi(v, WidgetId::Label_Mzhi, WidgetId::Image_Mzhi, SolarMonth(s));
}

void PrintDay(const ChartState& s, ChartView& v) {
    const StepScope step(v, DisplayStep::Day);
    ShowGan(v, WidgetId::Label_DayGan, WidgetId::Image_Dgan, DayGan(s));
    ShowZhi(v, WidgetId::Label_DayZhi, WidgetId::Image_Dzhi, DayZhi(s));
}

void PrintHour(const ChartState& s, ChartView& v) {
    const StepScope step(v, DisplayStep::Hour);
    ShowGan(v, WidgetId::Label_HourGan, WidgetId::Image_Hgan, HourGan(s));
    // The branch is the entered HourZhi itself; only the stem is derived, from the day stem.
    ShowZhi(v, WidgetId::Label_HourZhi, WidgetId::Image_Hzhi, static_cast<int>(s.HourZhi));
}

}  // namespace korvilen
