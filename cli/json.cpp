// The chart collector and its JSON form.
#include <charconv>
#include <cstring>

#include "chart/chart_state.h"
#include "chart/display.h"
#include "cli/chart_cli.h"

namespace korvilen::cli {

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
    s.value.assign(utf8);
    s.written = true;
}

void CollectingView::SetFontColour(WidgetId w, Colour c) {
    if (Index(w) >= slots_.size()) return;
    Slot& s = slots_[Index(w)];
    s.colour = c;
    s.coloured = true;
}

void CollectingView::LoadBitmap(WidgetId w, std::string_view resourceName) {
    SetText(w, resourceName);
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

std::string_view DateErrorText() noexcept {
    // The core's message, with the full stop the program's error box adds.
    static const std::string text = std::string(DateError().what()) + ".";
    return text;
}

namespace {

void AppendUnsigned(std::string& out, unsigned long long v) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    out.append(buf, end);
}

void AppendInputArray(std::string& out, const ChartInput& in) {
    out += "{\"in\":[";
    AppendUnsigned(out, in.day);
    out += ',';
    AppendUnsigned(out, in.month);
    out += ',';
    AppendUnsigned(out, in.year);
    out += ',';
    AppendUnsigned(out, in.hour);
    out += ',';
    AppendUnsigned(out, static_cast<unsigned>(in.sex));
    out += ']';
}

// `"Label_Gua":{"text":` and `"Image1":{"picture":`, made once.
const std::array<std::string, WrittenWidgetCount>& KeyPrefixes() {
    static const std::array<std::string, WrittenWidgetCount> prefixes = [] {
        std::array<std::string, WrittenWidgetCount> p;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const auto w = static_cast<WidgetId>(i);
            p[i] = '"';
            p[i] += WidgetName(w);
            p[i] += IsImage(w) ? "\":{\"picture\":" : "\":{\"text\":";
        }
        return p;
    }();
    return prefixes;
}

constexpr bool NeedsEscape(unsigned char c) noexcept { return c < 0x20 || c == '"' || c == '\\'; }

}  // namespace

void AppendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    std::size_t run = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (!NeedsEscape(c)) continue;
        out.append(utf8.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default: {
            constexpr char hex[] = "0123456789abcdef";
            const char esc[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            out.append(esc, sizeof esc);
        }
        }
    }
    out.append(utf8.data() + run, utf8.size() - run);
    out += '"';
}

void AppendChartJson(std::string& out, const ChartInput& in, const CollectingView& view) {
    const auto& prefixes = KeyPrefixes();
    AppendInputArray(out, in);
    out += ",\"widgets\":{";
    bool first = true;
    for (std::size_t i = 0; i < WrittenWidgetCount; ++i) {
        const auto w = static_cast<WidgetId>(i);
        const CollectingView::Slot& s = view[w];
        if (!s.written) continue;
        if (!first) out += ',';
        first = false;
        out += prefixes[i];
        AppendJsonString(out, s.value);
        if (s.coloured) {
            out += ",\"color\":\"";
            out += ColourName(s.colour);
            out += '"';
        }
        out += '}';
    }
    out += "},\"element_button\":";
    if (const auto b = view.Button()) {
        out += '"';
        out += WidgetName(*b);
        out += '"';
    } else {
        out += "null";
    }
    out += '}';
}

void AppendDateErrorJson(std::string& out, const ChartInput& in) {
    AppendInputArray(out, in);
    out += ",\"error\":";
    AppendJsonString(out, DateErrorText());
    out += '}';
}

void AppendLineErrorJson(std::string& out, std::size_t lineNumber, std::string_view message) {
    out += "{\"line\":";
    AppendUnsigned(out, lineNumber);
    out += ",\"error\":";
    AppendJsonString(out, message);
    out += '}';
}

}  // namespace korvilen::cli
