/*
 * Turns colour values and widget identifiers into the names the views report, and gives ChartView
 * its month step by handing the view itself to the free PrintMonth. The name array is sized by
 * WidgetCount, so more names than widgets fails to build, while too few would leave empty names at
 * its end. The two assertions tie the last image and the last button of WidgetId to the
 * written-widget count and to the full count.
 */
#include "chart/view.h"

#include "chart/display.h"

namespace korvilen {

std::string_view ColourName(Colour c) noexcept {
    switch (c) {
    case Colour::clBlack: return "clBlack";
    case Colour::clMaroon: return "clMaroon";
    case Colour::clGreen: return "clGreen";
    case Colour::clNavy: return "clNavy";
    case Colour::clPurple: return "clPurple";
    case Colour::clTeal: return "clTeal";
    case Colour::clSilver: return "clSilver";
    case Colour::clRed: return "clRed";
    case Colour::clBlue: return "clBlue";
    case Colour::clWhite: return "clWhite";
    }
    // A value outside the ten named colours, as a cast can give, falls through the switch and gets
    // an empty name.
    return {};
}

namespace {
constexpr std::array<std::string_view, WidgetCount> WidgetNames{
    "Label_YLunarAnimal",
    "Label_YSolarGan", "Label_YSolarZhi", "Image_YSolarGan", "Image_YSolarZhi", "Label_YSolarAnimal",
    "Label_Mgan", "Image_Mgan", "Label_Mzhi", "Image_Mzhi",
    "Label_Gua", "Label_Bagua", "Image_Bagua", "Image1",
    "Label_MetalFr", "Label_WaterFr", "Label_EarthFr", "Label_FireFr", "Label_WoodFr",
    "Label_YinFr", "Label_YangFr",
    "Label_Element", "Label_Elstad", "Label_E1", "Label_E2", "Label_E3", "Label_E4", "Label_E5",
    "Label_Tgan1", "Label_Tgan2", "Label_Tgan3", "Label_Tgan4", "Label_Tgan5", "Label_Tgan6",
    "Label_Tzhi1", "Label_Tzhi2", "Label_Tzhi3", "Label_Tzhi4", "Label_Tzhi5", "Label_Tzhi6",
    "Label_Age1", "Label_Age2", "Label_Age3", "Label_Age4", "Label_Age5", "Label_Age6",
    "Label_DayGan", "Image_Dgan", "Label_DayZhi", "Image_Dzhi",
    "Label_HourGan", "Image_Hgan", "Label_HourZhi", "Image_Hzhi",
    "Button_Fire", "Button_Earth", "Button_Metal", "Button_Water", "Button_Wood",
};
static_assert(static_cast<std::size_t>(WidgetId::Image_Hzhi) + 1 == WrittenWidgetCount);
static_assert(static_cast<std::size_t>(WidgetId::Button_Wood) + 1 == WidgetCount);
}  // namespace

std::string_view WidgetName(WidgetId w) noexcept {
    const auto i = static_cast<std::size_t>(w);
    // An index past the array, which only a cast can give, yields an empty name rather than a read
    // beyond it.
    return i < WidgetNames.size() ? WidgetNames[i] : std::string_view{};
}

void ChartView::PrintMonth(const ChartState& s) { korvilen::PrintMonth(s, *this); }

}  // namespace korvilen
