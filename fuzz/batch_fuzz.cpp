// Fuzz target: korvilen-chart's batch input (line reader, line parser, batch
// loop and its JSON output).
//
// Input: the first byte picks how the bytes arrive (one at a time, in blocks
// around the line limit, or in large blocks, as a pipe or a file would hand
// them over); the rest is the batch text. Besides the sanitizers' checks each
// input is held against plain reference rules:
//   - the reader gives the same lines as a simple split at '\n' (a trailing CR
//     dropped, a line over the limit reported as too long), however the bytes
//     arrive;
//   - the line parser agrees with a reference parser of the five fields;
//   - the batch writes exactly one line for each input line that is not
//     blank (nothing but blanks, within the limit), each one valid JSON in
//     valid UTF-8, a line error exactly where the reference parser refuses the
//     line, and exit status 1 exactly when some such line was refused;
//   - the batch of births by clock time (--batch --clock, seven fields) over
//     the same bytes writes one valid JSON line for each line that is not
//     blank, a chart or birth error ({"in":...) or a line error, and exit
//     status 1 exactly when it wrote a line error.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chart_cli.h"

using namespace korvilen::cli;
using korvilen::ChartInput;

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "batch_fuzz: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// Hands the input over in blocks whose sizes follow a pattern.
class ChunkedSource final : public ByteSource {
public:
    ChunkedSource(std::string_view data, unsigned pattern) : data_(data), pattern_(pattern) {}
    std::size_t Read(char* buf, std::size_t size) override {
        static constexpr std::size_t sizes[] = {1, 2, 3, 7, 511, 1023, 1024, 1025, 1026, 4096, 1 << 16};
        std::size_t want = sizes[pattern_ % std::size(sizes)];
        if (pattern_ >= 128) want = sizes[(pattern_ + calls_) % std::size(sizes)];  // varying
        ++calls_;
        const std::size_t n = std::min({want, size, data_.size()});
        std::copy_n(data_.data(), n, buf);
        data_.remove_prefix(n);
        return n;
    }

private:
    std::string_view data_;
    unsigned pattern_;
    std::size_t calls_ = 0;
};

struct RefLine {
    std::string text;
    bool tooLong = false;
};

std::vector<RefLine> ReferenceLines(std::string_view in) {
    std::vector<RefLine> lines;
    while (!in.empty()) {
        const std::size_t nl = in.find('\n');
        std::string_view line = in.substr(0, nl);
        in.remove_prefix(nl == std::string_view::npos ? in.size() : nl + 1);
        if (line.size() > LineReader::MaxLine) {
            lines.push_back({{}, true});
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({std::string(line), false});
    }
    return lines;
}

// The five fields by their plain definition: blank-separated, four decimal
// numbers and a sex of 1, 2, М, Ж, м, ж, or a Latin M or m, each within its range.
std::optional<ChartInput> ReferenceParse(std::string_view line) {
    std::vector<std::string_view> fields;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    for (std::size_t i = 0; i < line.size();) {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < line.size() && !blank(line[j])) ++j;
        fields.push_back(line.substr(i, j - i));
        i = j;
    }
    if (fields.size() != 5) return std::nullopt;
    const auto number = [](std::string_view f, unsigned lo, unsigned hi) -> std::optional<unsigned> {
        if (f.empty() || f.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        while (f.size() > 1 && f.front() == '0') f.remove_prefix(1);
        if (f.size() > 4) return std::nullopt;  // every range ends below 10000
        const unsigned v = static_cast<unsigned>(std::stoul(std::string(f)));
        if (v < lo || v > hi) return std::nullopt;
        return v;
    };
    ChartInput in;
    const auto d = number(fields[0], 1, 31), m = number(fields[1], 1, 12), y = number(fields[2], 1924, 2007),
               h = number(fields[3], 1, 12);
    std::optional<unsigned> s;
    if (fields[4] == "\u041C" || fields[4] == "\u043C" || fields[4] == "M" || fields[4] == "m") s = 1;
    else if (fields[4] == "\u0416" || fields[4] == "\u0436") s = 2;
    else s = number(fields[4], 1, 2);
    if (!d || !m || !y || !h || !s) return std::nullopt;
    in.day = *d;
    in.month = *m;
    in.year = *y;
    in.hour = *h;
    in.sex = static_cast<int>(*s);
    return in;
}

// A strict JSON reader (RFC 8259) over strict UTF-8; true when `text` is one
// JSON value and nothing else.
class JsonCheck {
public:
    explicit JsonCheck(std::string_view text) : t_(text) {}
    bool Valid() {
        Space();
        if (!Value(0)) return false;
        Space();
        return i_ == t_.size();
    }

private:
    bool Value(int depth) {
        if (depth > 64 || i_ >= t_.size()) return false;
        switch (t_[i_]) {
        case '{': return Object(depth);
        case '[': return Array(depth);
        case '"': return String();
        case 't': return Word("true");
        case 'f': return Word("false");
        case 'n': return Word("null");
        default: return Number();
        }
    }
    bool Object(int depth) {
        ++i_;
        Space();
        if (Peek('}')) return ++i_, true;
        for (;;) {
            Space();
            if (!Peek('"') || !String()) return false;
            Space();
            if (!Peek(':')) return false;
            ++i_;
            Space();
            if (!Value(depth + 1)) return false;
            Space();
            if (Peek('}')) return ++i_, true;
            if (!Peek(',')) return false;
            ++i_;
        }
    }
    bool Array(int depth) {
        ++i_;
        Space();
        if (Peek(']')) return ++i_, true;
        for (;;) {
            Space();
            if (!Value(depth + 1)) return false;
            Space();
            if (Peek(']')) return ++i_, true;
            if (!Peek(',')) return false;
            ++i_;
        }
    }
    bool String() {
        ++i_;
        while (i_ < t_.size()) {
            const auto c = static_cast<unsigned char>(t_[i_]);
            if (c == '"') return ++i_, true;
            if (c < 0x20) return false;
            if (c == '\\') {
                if (++i_ >= t_.size()) return false;
                const char e = t_[i_++];
                if (e == 'u') {
                    for (int k = 0; k < 4; ++k, ++i_)
                        if (i_ >= t_.size() || !std::isxdigit(static_cast<unsigned char>(t_[i_]))) return false;
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
                continue;
            }
            if (c < 0x80) {
                ++i_;
                continue;
            }
            if (!Utf8Sequence()) return false;
        }
        return false;
    }
    bool Utf8Sequence() {
        const auto c = static_cast<unsigned char>(t_[i_]);
        int extra;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) extra = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) extra = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3, cp = c & 0x07;
        else return false;
        if (i_ + static_cast<std::size_t>(extra) >= t_.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(t_[i_ + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i_ += static_cast<std::size_t>(extra) + 1;
        return true;
    }
    bool Number() {
        const std::size_t start = i_;
        if (Peek('-')) ++i_;
        if (Peek('0')) {
            ++i_;
        } else {
            if (!Digits()) return false;
        }
        if (Peek('.')) {
            ++i_;
            if (!Digits()) return false;
        }
        if (Peek('e') || Peek('E')) {
            ++i_;
            if (Peek('+') || Peek('-')) ++i_;
            if (!Digits()) return false;
        }
        return i_ > start;
    }
    bool Digits() {
        const std::size_t start = i_;
        while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
        return i_ > start;
    }
    bool Word(std::string_view w) {
        if (t_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }
    bool Peek(char c) const { return i_ < t_.size() && t_[i_] == c; }
    void Space() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
    }

    std::string_view t_;
    std::size_t i_ = 0;
};

bool SameInput(const ChartInput& a, const ChartInput& b) {
    return a.day == b.day && a.month == b.month && a.year == b.year && a.hour == b.hour && a.sex == b.sex;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned pattern = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<RefLine> expected = ReferenceLines(text);

    // The reader, against the plain split.
    {
        ChunkedSource src(text, pattern);
        LineReader reader(src);
        std::size_t n = 0;
        while (const auto line = reader.Next()) {
            if (n >= expected.size()) Fail("reader gives more lines than the input has");
            const RefLine& want = expected[n++];
            if (line->tooLong != want.tooLong) Fail("too-long flag differs on line", want.text);
            if (!line->tooLong && line->text != want.text) Fail("line text differs", want.text);
        }
        if (n != expected.size()) Fail("reader gives fewer lines than the input has");
    }

    // The parser, against the reference rules. The batch skips blank lines.
    const auto isBlank = [](const RefLine& line) {
        return !line.tooLong && line.text.find_first_not_of(" \t\r\v\f") == std::string::npos;
    };
    std::vector<bool> refused;
    for (const RefLine& line : expected) {
        if (line.tooLong) {
            refused.push_back(true);
            continue;
        }
        const ParseResult got = ParseLine(line.text);
        const std::optional<ChartInput> want = ReferenceParse(line.text);
        if (got.input.has_value() != want.has_value()) Fail("parser and reference disagree on", line.text);
        if (got.input && !SameInput(*got.input, *want)) Fail("parser reads other values from", line.text);
        if (!got.input && got.error.empty()) Fail("refused line without a reason", line.text);
        refused.push_back(!got.input);
    }

    // The whole batch: one valid JSON line per input line that is not blank.
    ChunkedSource src(text, pattern);
    StringSink sink;
    const int status = RunBatch(src, sink);
    std::string_view out = sink.text;
    bool anyRefused = false;
    for (std::size_t n = 0; n < expected.size(); ++n) {
        if (isBlank(expected[n])) {
            if (!IsBlankLine(expected[n].text)) Fail("blank line not taken as blank", expected[n].text);
            continue;
        }
        const std::size_t nl = out.find('\n');
        if (nl == std::string_view::npos) Fail("batch wrote fewer lines than it read");
        const std::string_view line = out.substr(0, nl);
        out.remove_prefix(nl + 1);
        if (!JsonCheck(line).Valid()) Fail("batch wrote a line that is not valid JSON", line);
        const std::string lineKey = "{\"line\":" + std::to_string(n + 1) + ",\"error\":";
        const bool isLineError = line.substr(0, lineKey.size()) == lineKey;
        if (isLineError != refused[n]) Fail("line error where the line is good, or none where it is bad", line);
        if (!isLineError && line.substr(0, 7) != "{\"in\":[") Fail("chart line of unexpected shape", line);
        anyRefused = anyRefused || refused[n];
    }
    if (!out.empty()) Fail("batch wrote more lines than it read");
    if (status != (anyRefused ? 1 : 0)) Fail("wrong exit status");

    // The same bytes as births by clock time, with or without the detailed
    // chart and the later reading as the pattern byte says.
    ChunkedSource clockSrc(text, pattern);
    StringSink clockSink;
    const int clockStatus = RunClockBatch(clockSrc, clockSink, (pattern & 1) != 0, (pattern & 2) != 0);
    out = clockSink.text;
    bool anyLineError = false;
    for (std::size_t n = 0; n < expected.size(); ++n) {
        if (isBlank(expected[n])) continue;
        const std::size_t nl = out.find('\n');
        if (nl == std::string_view::npos) Fail("clock batch wrote fewer lines than it read");
        const std::string_view line = out.substr(0, nl);
        out.remove_prefix(nl + 1);
        if (!JsonCheck(line).Valid()) Fail("clock batch wrote a line that is not valid JSON", line);
        const std::string lineKey = "{\"line\":" + std::to_string(n + 1) + ",\"error\":";
        const bool isLineError = line.substr(0, lineKey.size()) == lineKey;
        if (!isLineError && line.substr(0, 7) != "{\"in\":[") Fail("clock batch line of unexpected shape", line);
        if (expected[n].tooLong && !isLineError) Fail("clock batch took a line over the limit", line);
        anyLineError = anyLineError || isLineError;
    }
    if (!out.empty()) Fail("clock batch wrote more lines than it read");
    if (clockStatus != (anyLineError ? 1 : 0)) Fail("wrong exit status of the clock batch");
    return 0;
}
