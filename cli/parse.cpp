// The five fields of a chart, from the command line or a batch line.
#include <array>
#include <charconv>

#include "cli/chart_cli.h"

namespace korvilen::cli {
namespace {

// Digits only; values beyond any range saturate so that long digit runs
// cannot overflow.
std::optional<unsigned> ParseNumber(std::string_view text) noexcept {
    // An empty field is not a number, so a field of "" fails and does not read as 0.
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Once the value reaches 100000, later digits are read but not added. For "1234567", the
        // value is 123456 after six digits and stays there, far below the overflow of unsigned.
        if (value < 100000) value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

// The letters map straight to 1 or 2. Any other text goes through ParseNumber, so "1" and "2" also
// work, and other numbers are left for the range check.
std::optional<unsigned> ParseSex(std::string_view text) noexcept {
    // The window's sex list: "М" (male) and "Ж" (female); lower case accepted
    // too, and a Latin M, which looks the same as the Cyrillic one.
    if (text == "\u041C" || text == "\u043C" || text == "M" || text == "m") return 1;
    if (text == "\u0416" || text == "\u0436") return 2;
    return ParseNumber(text);
}

// The buffer holds 24 bytes, more than the 20 digits of the largest unsigned long long, so
// to_chars cannot run out of room and ec is ignored.
void AppendUnsigned(std::string& out, unsigned long long v) {
    std::array<char, 24> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    (void)ec;
    out.append(buf.data(), end);
}

// The newline is not listed, since lines reach this code already split.
bool IsBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// Fields are checked in order: day, month, year, hour, sex. The first failure returns at once,
// with r.field naming the index of the field that failed.
ParseResult ParseFields(std::span<const std::string_view> fields) {
    ParseResult r;
    if (fields.size() != FieldRules.size()) {
        r.problem = FieldProblem::Count;
        // For a wrong count, field holds how many fields were found, not an index.
        r.field = fields.size();
        r.error = "expected 5 fields DAY MONTH YEAR HOUR SEX, found ";
        AppendUnsigned(r.error, fields.size());
        return r;
    }
    std::array<unsigned, 5> values{};
    for (std::size_t i = 0; i < FieldRules.size(); ++i) {
        const FieldRule& rule = FieldRules[i];
        const std::optional<unsigned> v = i == 4 ? ParseSex(fields[i]) : ParseNumber(fields[i]);
        r.field = i;
        if (!v) {
            r.problem = FieldProblem::NotNumber;
            r.error = rule.name;
            r.error += i == 4 ? " must be 1, \u041C or M (Cyrillic or Latin) for male, 2 or \u0416 for female"
                              : " is not a number";
            return r;
        }
        if (*v < rule.low || *v > rule.high) {
            r.problem = FieldProblem::OutOfRange;
            r.error = rule.name;
            // Echo the digits only while they are short and therefore readable.
            if (fields[i].size() <= 12) {
                r.error += ' ';
                r.error += fields[i];
            }
            r.error += " is out of range ";
            AppendUnsigned(r.error, rule.low);
            r.error += "..";
            AppendUnsigned(r.error, rule.high);
            return r;
        }
        values[i] = *v;
    }
    // Success resets field to 0 and fills input. The sex value becomes an int in ChartInput.
    r.field = 0;
    r.input = ChartInput{values[0], values[1], values[2], values[3], static_cast<int>(values[4])};
    return r;
}

// An empty line also counts as blank, because the loop has nothing to reject.
bool IsBlankLine(std::string_view line) noexcept {
    for (const char c : line)
        if (!IsBlank(c)) return false;
    return true;
}

ParseResult ParseLine(std::string_view line) {
    // One more slot than needed tells "too many" from "five".
    std::array<std::string_view, 6> fields{};
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i == line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        // Fields past the sixth are still counted but not stored, so a line with eight fields
        // reports "found 8".
        if (count < fields.size()) fields[count] = line.substr(start, i - start);
        ++count;
    }
    // A line made only of blanks gives count 0.
    if (count == 0) return ParseResult{std::nullopt, "empty line"};
    if (count != 5) {
        ParseResult r;
        r.problem = FieldProblem::Count;
        r.field = count;
        r.error = "expected 5 fields DAY MONTH YEAR HOUR SEX, found ";
        AppendUnsigned(r.error, count);
        return r;
    }
    return ParseFields(std::span<const std::string_view>(fields.data(), 5));
}

}  // namespace korvilen::cli

namespace korvilen::cli {

// "2000-2010" gives 2000..2010, and "2000" gives 2000..2000. "-2010", "2000-" and "2010-2000" are
// rejected, as is "1-2-3", whose second part "2-3" holds a non-digit.
std::optional<YearRange> ParseYearRange(std::string_view text) noexcept {
    const std::size_t dash = text.find('-');
    const auto first = ParseNumber(text.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : ParseNumber(text.substr(dash + 1));
    constexpr unsigned low = FirstReadingYear, high = LastReadingYear;
    if (!first || !last || *first > *last || *first < low || *last > high) return std::nullopt;
    return YearRange{static_cast<int>(*first), static_cast<int>(*last)};
}

}  // namespace korvilen::cli
