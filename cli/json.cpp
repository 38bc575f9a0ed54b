// korvilen-chart's JSON form: one object on one line per chart or error.
//
// A batch writes three quarters of a million charts, so a chart is written
// straight into memory set aside for it (ChartJsonBound) rather than appended
// piece by piece, which made a whole batch take half as long again.
#include <charconv>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "cli/chart_cli.h"

namespace korvilen::cli {
namespace {

char* WriteRaw(char* p, std::string_view s) noexcept {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

constexpr std::size_t NumberBound = 20;  // digits of the largest 64-bit number

char* WriteUnsigned(char* p, unsigned long long v) noexcept {
    return std::to_chars(p, p + NumberBound, v).ptr;
}

// Appends what write puts into at most bound bytes.
template <class Write>
void AppendWritten(std::string& out, std::size_t bound, Write write) {
    const std::size_t old = out.size();
    out.resize(old + bound);
    const char* end = write(out.data() + old);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

constexpr std::size_t InputBound = 64;  // {"in":[ and five numbers of up to ten digits

// {"in":[D,M,Y,H,S] without its closing brace.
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

// An escaped byte takes at most six.
constexpr std::size_t StringBound(std::size_t size) noexcept { return 6 * size + 2; }

constexpr bool NeedsEscape(unsigned char c) noexcept { return c < 0x20 || c == '"' || c == '\\'; }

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
        p = WriteRaw(p, "u00");
        *p++ = hex[c >> 4];
        *p++ = hex[c & 0xF];
    }
    }
    return p;
}

char* WriteJsonString(char* p, std::string_view utf8) noexcept {
    *p++ = '"';
    const char* data = utf8.data();
    const char* const end = data + utf8.size();
#if defined(__SSE2__)
    // Sixteen bytes at a time, copied as they are up to the first that needs
    // escaping (the texts of a chart hardly ever have one): byte by byte, the
    // escaping made a batch take a quarter longer.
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
    for (; data < end; ++data) {
        const auto c = static_cast<unsigned char>(*data);
        if (NeedsEscape(c))
            p = WriteEscaped(p, c);
        else
            *p++ = static_cast<char>(c);
    }
    *p++ = '"';
    return p;
}

// `"Label_Gua":{"text":` and `"Image1":{"picture":`, made once and each kept
// in a block of one size, so that writing one is a copy of fixed size that
// the compiler does inline. Looking the names up for every chart made a batch
// take a fifth longer, copying the prefixes by their own lengths a tenth.
struct KeyPrefix {
    static constexpr std::size_t Block = 48;
    std::array<char, Block> bytes{};
    std::size_t size = 0;
};

const std::array<KeyPrefix, WrittenWidgetCount>& KeyPrefixes() {
    static const std::array<KeyPrefix, WrittenWidgetCount> prefixes = [] {
        std::array<KeyPrefix, WrittenWidgetCount> all;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const auto w = static_cast<WidgetId>(i);
            std::string text(1, '"');
            text += WidgetName(w);
            text += IsImage(w) ? "\":{\"picture\":" : "\":{\"text\":";
            if (text.size() > KeyPrefix::Block) std::abort();  // widget names are short
            all[i].size = text.copy(all[i].bytes.data(), text.size());
        }
        return all;
    }();
    return prefixes;
}

constexpr std::size_t PrefixBound = 64;  // a key prefix block, or the colour and the braces

}  // namespace

void AppendJsonString(std::string& out, std::string_view utf8) {
    AppendWritten(out, StringBound(utf8.size()), [&](char* p) { return WriteJsonString(p, utf8); });
}

std::size_t ChartJsonBound(const CollectingView& view) noexcept {
    std::size_t n = InputBound + PrefixBound;  // the frame and the button
    for (std::size_t i = 0; i < WrittenWidgetCount; ++i) {
        const CollectingView::Slot& s = view[static_cast<WidgetId>(i)];
        if (s.written) n += 2 * PrefixBound + StringBound(s.text.size());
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
        p = WriteJsonString(p, s.text);
        if (s.coloured) {
            p = WriteRaw(p, ",\"color\":\"");
            p = WriteRaw(p, ColourName(s.colour));
            *p++ = '"';
        }
        *p++ = '}';
    }
    p = WriteRaw(p, "},\"element_button\":");
    if (const auto b = view.Button()) {
        *p++ = '"';
        p = WriteRaw(p, WidgetName(*b));
        *p++ = '"';
    } else {
        p = WriteRaw(p, "null");
    }
    *p++ = '}';
    return p;
}

void AppendChartJson(std::string& out, const ChartInput& in, const CollectingView& view) {
    AppendWritten(out, ChartJsonBound(view), [&](char* p) { return WriteChartJson(p, in, view); });
}

void AppendDateErrorJson(std::string& out, const ChartInput& in) {
    AppendWritten(out, InputBound, [&](char* p) { return WriteInputArray(p, in); });
    out += ",\"error\":";
    AppendJsonString(out, DateErrorText());
    out += '}';
}

void AppendLineErrorJson(std::string& out, std::size_t lineNumber, std::string_view message) {
    out += "{\"line\":";
    AppendWritten(out, NumberBound, [&](char* p) { return WriteUnsigned(p, lineNumber); });
    out += ",\"error\":";
    AppendJsonString(out, message);
    out += '}';
}

}  // namespace korvilen::cli
