// One calculation's results kept as data: the five inputs of a chart, run
// through the core into a view that keeps what the display steps write.
// korvilen-chart prints from it; the window reads the same for its copied
// text.
#pragma once

#include "chart/view.h"
#include "readings/detailed_chart.h"
#include "readings/years.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvilen {

// The five inputs of one chart, already checked against their ranges.
struct ChartInput {
    unsigned day = 0;    // 1..31
    unsigned month = 0;  // 1..12
    unsigned year = 0;   // 1924..2007
    unsigned hour = 0;   // hour branch 1..12
    int sex = 0;         // 1 male, 2 female
    bool operator==(const ChartInput&) const = default;
};

// Receives what the display steps write: one slot per written widget, the last
// write winning, and the element button shown. Slots keep their string
// capacity from chart to chart, so a batch allocates only while warming up.
class CollectingView final : public ChartView {
public:
    struct Slot {
        std::string text;  // the label text or picture name
        Colour colour = Colour::clBlack;
        bool written = false;
        bool coloured = false;
    };

    void Reset() noexcept;
    void SetText(WidgetId w, std::string_view utf8) override;
    void SetFontColour(WidgetId w, Colour c) override;
    void LoadBitmap(WidgetId w, std::string_view resourceName) override;
    void ShowButton(WidgetId w) override;

    const Slot& operator[](WidgetId w) const noexcept { return slots_[Index(w)]; }
    std::optional<WidgetId> Button() const noexcept { return button_; }

private:
    static std::size_t Index(WidgetId w) noexcept { return static_cast<std::size_t>(w); }
    std::array<Slot, WrittenWidgetCount> slots_{};
    std::optional<WidgetId> button_;
};

// Runs one whole calculation into the view (after resetting it). Returns false
// when day, month and year form no calendar date; the view is then empty.
bool Calculate(const ChartInput& in, CollectingView& view);
// The same, leaving the calculation's state for readings that the view does
// not receive (the balance as counts, the Gua number); the state is that of
// a failed calculation when it returns false.
bool Calculate(const ChartInput& in, CollectingView& view, ChartState& state);
// The same, and the detailed chart of the same calculation (empty with the
// view when the date is impossible).
bool CalculateDetailed(const ChartInput& in, CollectingView& view, std::optional<DetailedChart>& detail);
// The same, and the chart in time: the luck pillars in dates and what the
// years read from (empty with the view when the date is impossible).
bool CalculateDetailed(const ChartInput& in, CollectingView& view, std::optional<DetailedChart>& detail,
                       std::optional<ChartYears>& years);

// The text of the core's date error as the program shows it (with a full stop).
std::string_view DateErrorText() noexcept;

}  // namespace korvilen
