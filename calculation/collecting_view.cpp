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

bool Calculate(const ChartInput& in, CollectingView& view) {
    view.Reset();
    ChartState state;
    try {
        SetInputs(state, in.day, in.month, in.year, in.hour, in.sex);
    } catch (const DateError&) {
        return false;
    }
    LookupYears(state);
    RunDisplaySteps(state, view);
    return true;
}

bool CalculateDetailed(const ChartInput& in, CollectingView& view, std::optional<DetailedChart>& detail) {
    // Calculate's road, keeping the state for the readings that the view does
    // not receive.
    view.Reset();
    detail.reset();
    ChartState state;
    try {
        SetInputs(state, in.day, in.month, in.year, in.hour, in.sex);
    } catch (const DateError&) {
        return false;
    }
    LookupYears(state);
    RunDisplaySteps(state, view);
    detail = DescribeDetailed(state);
    return true;
}

std::string_view DateErrorText() noexcept {
    // The core's message, with the full stop the program's error box adds.
    static const std::string text = std::string(DateError().what()) + ".";
    return text;
}

}  // namespace korvilen
