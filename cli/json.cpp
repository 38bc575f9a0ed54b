// The chart collector and its JSON form.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "calculation/calculation.h"
#include "cli/chart_cli.h"

namespace korvilen::cli {

void CollectingView::Reset() noexcept {
    for (Slot& s : slots_) {
        s.written = false;
        s.coloured = false;
    }
    button_.reset();
}

namespace {

// A copy of a short text as two overlapping fixed-size moves, which the
// compiler inlines; the texts of a chart are nearly all under 64 bytes.
void CopyText(char* to, const char* from, std::size_t n) noexcept {
    if (n >= 16 && n <= 32) {
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n > 32 && n <= 64) {
        std::memcpy(to, from, 32);
        std::memcpy(to + n - 32, from + n - 32, 32);
    } else if (n >= 8 && n < 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 64) {
        std::memcpy(to, from, n);
    } else {
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    }
}

}  // namespace

void CollectingView::Slot::Assign(std::string_view text) {
    if (text.size() > bytes_.size()) bytes_.resize(std::max<std::size_t>(text.size(), 128));
    CopyText(bytes_.data(), text.data(), text.size());
    size_ = text.size();
}

void CollectingView::SetText(WidgetId w, std::string_view utf8) {
    if (Index(w) >= slots_.size()) return;
    Slot& s = slots_[Index(w)];
    s.Assign(utf8);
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
    s.Assign(resourceName);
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

// `"Label_Gua":{"text":` and `"Image1":{"picture":`, made once, each in a
// block of fixed size so that writing one is a single fixed-size copy.
struct KeyPrefix {
    static constexpr std::size_t Block = 48;
    std::array<char, Block> bytes{};
    std::size_t size = 0;
};

const std::array<KeyPrefix, WrittenWidgetCount>& KeyPrefixes() {
    static const std::array<KeyPrefix, WrittenWidgetCount> prefixes = [] {
        std::array<KeyPrefix, WrittenWidgetCount> p;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const auto w = static_cast<WidgetId>(i);
            // Appended piece by piece: GCC 12 at -O3 warns falsely on "x" + std::string.
            std::string text(1, '"');
            text.append(WidgetName(w));
            text.append(IsImage(w) ? "\":{\"picture\":" : "\":{\"text\":");
            if (text.size() > KeyPrefix::Block) std::abort();  // widget names are short
            text.copy(p[i].bytes.data(), text.size());
            p[i].size = text.size();
        }
        return p;
    }();
    return prefixes;
}

constexpr bool NeedsEscape(unsigned char c) noexcept { return c < 0x20 || c == '"' || c == '\\'; }

// Whether any of eight bytes needs escaping: the bit tricks for "some byte is
// zero" and "some byte is below n" are exact about whether, so a block that
// passes can be copied as it is.
constexpr std::uint64_t Ones = 0x0101010101010101ull;
constexpr std::uint64_t Highs = 0x8080808080808080ull;
constexpr bool HasZeroByte(std::uint64_t v) noexcept { return ((v - Ones) & ~v & Highs) != 0; }
constexpr bool BlockNeedsEscape(std::uint64_t v) noexcept {
    return ((v - Ones * 0x20) & ~v & Highs) != 0 || HasZeroByte(v ^ (Ones * '"')) ||
           HasZeroByte(v ^ (Ones * '\\'));
}
static_assert(!BlockNeedsEscape(0x2021232425265B5Dull) && !BlockNeedsEscape(0x80C0FFD090E2207Eull));
static_assert(BlockNeedsEscape(0x4141414141414122ull) && BlockNeedsEscape(0x5C41414141414141ull));
static_assert(BlockNeedsEscape(0x41414141411F4141ull) && BlockNeedsEscape(0x4141414100414141ull));

}  // namespace

namespace {

// Writes one escaped byte; at most six bytes.
char* WriteEscaped(char* p, unsigned char c) noexcept {
    *p++ = '\\';
    switch (c) {
    case '"': *p++ = '"'; break;
    case '\\': *p++ = '\\'; break;
    case '\n': *p++ = 'n'; break;
    case '\r': *p++ = 'r'; break;
    case '\t': *p++ = 't'; break;
    case '\b': *p++ = 'b'; break;
    case '\f': *p++ = 'f'; break;
    default: {
        constexpr char hex[] = "0123456789abcdef";
        *p++ = 'u';
        *p++ = '0';
        *p++ = '0';
        *p++ = hex[c >> 4];
        *p++ = hex[c & 0xF];
    }
    }
    return p;
}

// At most 6 * size + 2 bytes.
constexpr std::size_t StringBound(std::size_t size) noexcept { return 6 * size + 2; }

char* WriteJsonString(char* p, std::string_view utf8) noexcept {
    *p++ = '"';
    const char* data = utf8.data();
    const char* const end = data + utf8.size();
#if defined(__SSE2__)
    // Sixteen bytes at a time: copy them, then step back to the first one
    // that needs escaping, if any.
    const __m128i below = _mm_set1_epi8(0x1F);
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (end - data >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, below), v);
        const __m128i special =
            _mm_or_si128(control, _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)));
        const int mask = _mm_movemask_epi8(special);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
        if (mask == 0) {
            p += 16;
            data += 16;
            continue;
        }
        const int clean = __builtin_ctz(static_cast<unsigned>(mask));
        p = WriteEscaped(p + clean, static_cast<unsigned char>(data[clean]));
        data += clean + 1;
    }
#endif
    while (data < end) {
        // Eight clean bytes at a time; a block with something to escape goes
        // byte by byte.
        if (end - data >= 8) {
            std::uint64_t block;
            std::memcpy(&block, data, 8);
            if (!BlockNeedsEscape(block)) {
                std::memcpy(p, &block, 8);
                p += 8;
                data += 8;
                continue;
            }
        }
        for (const char* stop = data + std::min<std::ptrdiff_t>(8, end - data); data < stop; ++data) {
            const auto c = static_cast<unsigned char>(*data);
            if (NeedsEscape(c))
                p = WriteEscaped(p, c);
            else
                *p++ = static_cast<char>(c);
        }
    }
    *p++ = '"';
    return p;
}

char* WriteRaw(char* p, std::string_view s) noexcept {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

char* WriteUnsigned(char* p, unsigned v) noexcept {
    return std::to_chars(p, p + 10, v).ptr;
}

constexpr std::string_view ButtonNull = "null";
constexpr std::size_t InputBound = 64;  // {"in":[...] with five numbers

char* WriteInputArray(char* p, const ChartInput& in) noexcept {
    p = WriteRaw(p, "{\"in\":[");
    p = WriteUnsigned(p, in.day);
    *p++ = ',';
    p = WriteUnsigned(p, in.month);
    *p++ = ',';
    p = WriteUnsigned(p, in.year);
    *p++ = ',';
    p = WriteUnsigned(p, in.hour);
    *p++ = ',';
    p = WriteUnsigned(p, static_cast<unsigned>(in.sex));
    *p++ = ']';
    return p;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view utf8) {
    const std::size_t old = out.size();
    out.resize(old + StringBound(utf8.size()));
    char* end = WriteJsonString(out.data() + old, utf8);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::size_t ChartJsonBound(const CollectingView& view) noexcept {
    std::size_t n = InputBound + 64;  // the frame and the button
    for (std::size_t i = 0; i < WrittenWidgetCount; ++i) {
        const CollectingView::Slot& s = view[static_cast<WidgetId>(i)];
        // The prefix is copied as a whole block; the slack also covers the colour.
        if (s.written) n += KeyPrefix::Block + StringBound(s.Value().size()) + 32;
    }
    return n;
}

char* WriteChartJson(char* p, const ChartInput& in, const CollectingView& view) noexcept {
    const auto& prefixes = KeyPrefixes();
    p = WriteInputArray(p, in);
    p = WriteRaw(p, ",\"widgets\":{");
    bool first = true;
    for (std::size_t i = 0; i < WrittenWidgetCount; ++i) {
        const CollectingView::Slot& s = view[static_cast<WidgetId>(i)];
        if (!s.written) continue;
        if (!first) *p++ = ',';
        first = false;
        std::memcpy(p, prefixes[i].bytes.data(), KeyPrefix::Block);
        p += prefixes[i].size;
        p = WriteJsonString(p, s.Value());
        if (s.coloured) {
            p = WriteRaw(p, ",\"color\":\"");
            p = WriteRaw(p, ColourName(s.colour));  // at most 9 letters
            *p++ = '"';
        }
        *p++ = '}';
    }
    p = WriteRaw(p, "},\"element_button\":");
    if (const auto b = view.Button()) {
        *p++ = '"';
        p = WriteRaw(p, WidgetName(*b));  // at most 12 letters
        *p++ = '"';
    } else {
        p = WriteRaw(p, ButtonNull);
    }
    *p++ = '}';
    return p;
}

void AppendChartJson(std::string& out, const ChartInput& in, const CollectingView& view) {
    const std::size_t old = out.size();
    out.resize(old + ChartJsonBound(view));
    char* end = WriteChartJson(out.data() + old, in, view);
    out.resize(static_cast<std::size_t>(end - out.data()));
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
