// What a display step writes, and where.
//
// The chart core computes; a ChartView receives the results. The main window
// implements it by writing into its widgets (and loading pictures from the
// resource library), korvilen-chart by collecting the writes for its text and
// JSON output. The steps call the view in exactly the order in which the
// window is updated, so a view that throws (a picture missing from the
// library) leaves the earlier writes in place and stops the later ones.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace korvilen {

// Font colours under the names the program gives them; values are RGB.
enum class Colour : std::uint32_t {
    clBlack = 0x000000,
    clMaroon = 0x800000,
    clGreen = 0x008000,
    clNavy = 0x000080,
    clPurple = 0x800080,
    clTeal = 0x008080,
    clSilver = 0xC0C0C0,
    clRed = 0xFF0000,
    clBlue = 0x0000FF,
    clWhite = 0xFFFFFF,
};

std::string_view ColourName(Colour c) noexcept;
constexpr std::uint32_t Rgb(Colour c) noexcept { return static_cast<std::uint32_t>(c); }

// Every widget of the main window that a calculation writes, in the order of
// their first write, followed by the five element buttons. The names are the
// widgets' object names.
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

inline constexpr std::size_t WrittenWidgetCount = 54;   // Label_YLunarAnimal .. Image_Hzhi
inline constexpr std::size_t WidgetCount = WrittenWidgetCount + 5;

std::string_view WidgetName(WidgetId w) noexcept;
constexpr bool IsImage(WidgetId w) noexcept {
    switch (w) {
    case WidgetId::Image_YSolarGan: case WidgetId::Image_YSolarZhi:
    case WidgetId::Image_Mgan: case WidgetId::Image_Mzhi:
    case WidgetId::Image_Bagua: case WidgetId::Image1:
    case WidgetId::Image_Dgan: case WidgetId::Image_Dzhi:
    case WidgetId::Image_Hgan: case WidgetId::Image_Hzhi:
        return true;
    default:
        return false;
    }
}

struct ChartState;

class ChartView {
public:
    virtual ~ChartView() = default;
    virtual void SetText(WidgetId w, std::string_view utf8) = 0;
    virtual void SetFontColour(WidgetId w, Colour c) = 0;
    // Loads the bitmap resource of that name ("GAN_06", "GUA_1") into an image.
    virtual void LoadBitmap(WidgetId w, std::string_view resourceName) = 0;
    // Makes one element button visible (the driver has hidden all five before).
    virtual void ShowButton(WidgetId w) = 0;
    // The month pillar step. The window opens its own reference to the resource
    // library around it; everything else just runs the step.
    virtual void PrintMonth(const ChartState& s);
};

}  // namespace korvilen
