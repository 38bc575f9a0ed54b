// The chart collector: runs the core into a view that keeps what it writes.
#include "calculation/collecting_view.h"

#include "calculation/calculation.h"

namespace korvilen {

void CollectingView::Reset() noexcept {
    for (Slot& s : slots_) {
        s.written = false;
        s.coloured = false;
    }
    button_.reset();
}

void CollectingView::SetText(WidgetId w, std::string_view utf8) {
    if (Index(w) >= slots_.size()) return;
    Slot& s = slots_[Index(w)];
    s.text = utf8;
    s.written = true;
}

void CollectingView::SetFontColour(WidgetId w, Colour c) {
    if (Index(w) >= slots_.size()) return;
    Slot& s = slots_[Index(w)];
    s.colour = c;
    s.coloured = true;
}

void CollectingView::LoadBitmap(WidgetId w, std::string_view resourceName) {
    if (Index(w) >= slots_.size()) return;
    Slot& s = slots_[Index(w)];
    s.text = resourceName;
    s.written = true;
}

void CollectingView::ShowButton(WidgetId w) { button_ = w; }

namespace {

// One calculation into the view (after resetting it), leaving its state for
// readings the view does not receive; false for an impossible date.
bool Run(const ChartInput& in, CollectingView& view, ChartState& state) {
    view.Reset();
    try {
        SetInputs(state, in.day, in.month, in.year, in.hour, in.sex);
    } catch (const DateError&) {
        return false;
    }
    LookupYears(state);
    RunDisplaySteps(state, view);
    return true;
}

}  // namespace

bool Calculate(const ChartInput& in, CollectingView& view) {
    ChartState state;
    return Run(in, view, state);
}

bool Calculate(const ChartInput& in, CollectingView& view, ChartState& state) {
    state = ChartState{};
    return Run(in, view, state);
}

bool CalculateDetailed(const ChartInput& in, CollectingView& view, std::optional<DetailedChart>& detail) {
    detail.reset();
    ChartState state;
    if (!Run(in, view, state)) return false;
    detail = DescribeDetailed(state);
    return true;
}

bool CalculateDetailed(const ChartInput& in, CollectingView& view, std::optional<DetailedChart>& detail,
                       std::optional<ChartYears>& years) {
    detail.reset();
    years.reset();
    ChartState state;
    if (!Run(in, view, state)) return false;
    detail = DescribeDetailed(state);
    years = DescribeYears(state);
    return true;
}

std::string_view DateErrorText() noexcept {
    // The core's message, with the full stop the program's error box adds.
    static const std::string text = std::string(DateError().what()) + ".";
    return text;
}

}  // namespace korvilen
