// A ChartView that keeps what the display steps write, for checking.
#pragma once

#include "calculation/calculation.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace korvilen::test {

// Each optional field stays empty until the view writes it; writes counts every call that reached
// Note, so a widget written twice with the same text still shows 2.
struct RecordedWidget {
    std::optional<std::string> text;
    std::optional<Colour> colour;
    std::optional<std::string> picture;
    bool shown = false;
    int writes = 0;
};

class RecordingView : public ChartView {
public:
    // Every widget write goes through Note, which appends the widget to order and bumps its writes
    // before the field is set.
    void SetText(WidgetId w, std::string_view utf8) override { Note(w).text = std::string(utf8); }
    void SetFontColour(WidgetId w, Colour c) override { Note(w).colour = c; }
    void LoadBitmap(WidgetId w, std::string_view name) override {
        // The throw comes before Note, so a missing picture leaves no trace in order, writes or
        // picture.
        if (name == failOn) throw std::runtime_error("Resource " + std::string(name) + " not found");
        Note(w).picture = std::string(name);
    }
    void ShowButton(WidgetId w) override { Note(w).shown = true; }
    void StepBegins(DisplayStep step) override { steps.push_back({step, true}); }
    void StepEnds(DisplayStep step) noexcept override { steps.push_back({step, false}); }

    // The widget id indexes the array directly, so it must be below WidgetCount.
    const RecordedWidget& operator[](WidgetId w) const { return widgets[static_cast<std::size_t>(w)]; }
    std::string Text(WidgetId w) const { return (*this)[w].text.value_or("<unwritten>"); }
    std::string Picture(WidgetId w) const { return (*this)[w].picture.value_or("<unwritten>"); }

    std::array<RecordedWidget, WidgetCount> widgets{};
    std::vector<WidgetId> order;  // every write, in order
    struct StepMark {
        DisplayStep step;
        bool begins;
        bool operator==(const StepMark&) const = default;
    };
    std::vector<StepMark> steps;  // every step's beginning and end, in order
    std::string failOn;           // a picture name that the "library" lacks

private:
    RecordedWidget& Note(WidgetId w) {
        order.push_back(w);
        auto& r = widgets[static_cast<std::size_t>(w)];
        ++r.writes;
        return r;
    }
};

// A whole calculation from the five list values, as the window runs it.
inline ChartState Calculate(RecordingView& v, unsigned d, unsigned m, unsigned y, unsigned h, int sex) {
    // An exception thrown by LoadBitmap for failOn leaves this function, unlike in Expected, which
    // swallows it.
    ChartState s;
    SetInputs(s, d, m, y, h, sex);
    LookupYears(s);
    RunDisplaySteps(s, v);
    return s;
}

// "5.02.1924" for failure messages.
inline std::string Ymd(std::chrono::year_month_day d) {
    TextBuffer t;
    FormatDate(t, d);
    return std::string(t.view());
}

inline ChartState StateFor(unsigned d, unsigned m, unsigned y, unsigned h = 1, int sex = 1) {
    ChartState s;
    SetInputs(s, d, m, y, h, sex);
    LookupYears(s);
    // Fills the year pillar that RunDisplaySteps is not run to set, from 1900 plus SolarYear; a
    // SolarYear of 80, for example, gives YearPillar(1980).
    s.YearGan = static_cast<std::uint32_t>(YearPillar(1900 + static_cast<int>(s.SolarYear)).gan);
    s.YearZhi = static_cast<std::uint32_t>(YearPillar(1900 + static_cast<int>(s.SolarYear)).zhi);
    return s;
}

}  // namespace korvilen::test
