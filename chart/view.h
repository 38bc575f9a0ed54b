// What a display step writes, and where.
//
// The chart core computes; a ChartView receives the results. The main window
// implements it by writing into its widgets (and loading pictures from the
// resource library), korvilen-chart by collecting the writes for its text and
// JSON output. The steps call the view in exactly the order in which the
// window is updated, so a view that throws (a picture missing from the
// library) leaves the earlier writes in place and stops the later ones.
#pragma once

#include "chart/catalogue.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korvilen {

// Every widget of the main window that a calculation writes, in the order of
// their first write, followed by the five element buttons.
enum class WidgetId : std::uint8_t {
    Label_YLunarAnimal,
    Label_YSolarGan, Label_YSolarZhi, Image_YSolarGan, Image_YSolarZhi, Label_YSolarAnimal,
    Label_Mgan, Image_Mgan, Label_Mzhi, Image_Mzhi,
    Label_Gua, Label_Bagua, Image_Bagua, Image1,
    Label_MetalFr, Label_WaterFr, Label_EarthFr, Label_FireFr, Label_WoodFr,
    Label_YinFr, Label_YangFr,
    Label_Element, Label_Elstad, Label_E1, Label_E2, Label_E3, Label_E4, Label_E5,
    Label_Tgan1, Label_Tgan2, Label_Tgan3, Label_Tgan4, Label_Tgan5, Label_Tgan6,
    Label_Tzhi1, Label_Tzhi2, Label_Tzhi3, Label_Tzhi4, Label_Tzhi5, Label_Tzhi6,
    Label_Age1, Label_Age2, Label_Age3, Label_Age4, Label_Age5, Label_Age6,
    Label_DayGan, Image_Dgan, Label_DayZhi, Image_Dzhi,
    Label_HourGan, Image_Hgan, Label_HourZhi, Image_Hzhi,
    Button_Fire, Button_Earth, Button_Metal, Button_Water, Button_Wood,
};

// What a widget takes: a text (with a font colour), a picture, or being shown.
enum class WidgetKind : std::uint8_t { Label, Image, Button };

struct WidgetRow {
    std::string_view name;  // the widget's object name in the main window
    WidgetKind kind;
};

// Indexed by WidgetId.
inline constexpr auto WidgetTable = [] {
    using enum WidgetKind;
    return std::to_array<WidgetRow>({
        {"Label_YLunarAnimal", Label},
        {"Label_YSolarGan", Label}, {"Label_YSolarZhi", Label}, {"Image_YSolarGan", Image},
        {"Image_YSolarZhi", Image}, {"Label_YSolarAnimal", Label},
        {"Label_Mgan", Label}, {"Image_Mgan", Image}, {"Label_Mzhi", Label}, {"Image_Mzhi", Image},
        {"Label_Gua", Label}, {"Label_Bagua", Label}, {"Image_Bagua", Image}, {"Image1", Image},
        {"Label_MetalFr", Label}, {"Label_WaterFr", Label}, {"Label_EarthFr", Label},
        {"Label_FireFr", Label}, {"Label_WoodFr", Label},
        {"Label_YinFr", Label}, {"Label_YangFr", Label},
        {"Label_Element", Label}, {"Label_Elstad", Label}, {"Label_E1", Label}, {"Label_E2", Label},
        {"Label_E3", Label}, {"Label_E4", Label}, {"Label_E5", Label},
        {"Label_Tgan1", Label}, {"Label_Tgan2", Label}, {"Label_Tgan3", Label},
        {"Label_Tgan4", Label}, {"Label_Tgan5", Label}, {"Label_Tgan6", Label},
        {"Label_Tzhi1", Label}, {"Label_Tzhi2", Label}, {"Label_Tzhi3", Label},
        {"Label_Tzhi4", Label}, {"Label_Tzhi5", Label}, {"Label_Tzhi6", Label},
        {"Label_Age1", Label}, {"Label_Age2", Label}, {"Label_Age3", Label},
        {"Label_Age4", Label}, {"Label_Age5", Label}, {"Label_Age6", Label},
        {"Label_DayGan", Label}, {"Image_Dgan", Image}, {"Label_DayZhi", Label}, {"Image_Dzhi", Image},
        {"Label_HourGan", Label}, {"Image_Hgan", Image}, {"Label_HourZhi", Label}, {"Image_Hzhi", Image},
        {"Button_Fire", Button}, {"Button_Earth", Button}, {"Button_Metal", Button},
        {"Button_Water", Button}, {"Button_Wood", Button},
    });
}();

inline constexpr std::size_t WidgetCount = WidgetTable.size();
// The labels and images come first; the element buttons close the table.
inline constexpr std::size_t WrittenWidgetCount = static_cast<std::size_t>(
    std::ranges::count_if(WidgetTable, [](const WidgetRow& r) { return r.kind != WidgetKind::Button; }));
static_assert(static_cast<std::size_t>(WidgetId::Button_Wood) + 1 == WidgetCount);
static_assert(static_cast<std::size_t>(WidgetId::Button_Fire) == WrittenWidgetCount);

constexpr std::string_view WidgetName(WidgetId w) noexcept {
    return WidgetTable[static_cast<std::size_t>(w)].name;
}
constexpr bool IsImage(WidgetId w) noexcept {
    return WidgetTable[static_cast<std::size_t>(w)].kind == WidgetKind::Image;
}

// The display steps of a calculation. A view is told where each begins and
// ends, so that it can hold something for the length of one step (the window
// opens its own reference to the resource library around the month step).
enum class DisplayStep : std::uint8_t {
    Lunar, Solar, Month, Gua, ElementFreq, YinYangFreq, Element, Table, Day, Hour,
};

class ChartView {
public:
    virtual ~ChartView() = default;
    virtual void SetText(WidgetId w, std::string_view utf8) = 0;
    virtual void SetFontColour(WidgetId w, Colour c) = 0;
    // Loads the bitmap resource of that name ("GAN_06", "GUA_1") into an image.
    virtual void LoadBitmap(WidgetId w, std::string_view resourceName) = 0;
    // Makes one element button visible (the driver has hidden all five before).
    virtual void ShowButton(WidgetId w) = 0;

    // A step begins; StepEnds follows for every StepBegins, also when a write
    // in between throws. Steps nest: the solar step runs the month step.
    virtual void StepBegins(DisplayStep) {}
    virtual void StepEnds(DisplayStep) noexcept {}
};

// Tells the view where a step begins and ends, however the step ends.
class StepScope {
public:
    StepScope(ChartView& v, DisplayStep step) : v_(v), step_(step) { v_.StepBegins(step_); }
    ~StepScope() { v_.StepEnds(step_); }
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

private:
    ChartView& v_;
    DisplayStep step_;
};

}  // namespace korvilen
