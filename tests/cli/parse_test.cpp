// korvilen-chart's input side: the five fields and the bounded line reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/chart_cli.h"

namespace korvilen::cli {
namespace {

// Expected values for a line that parses, with sex 1 for male and 2 for female.
struct GoodLine {
    const char* line;
    unsigned day, month, year, hour;
    int sex;
};

TEST(ParseLine, AcceptsFiveFieldsInRange) {
    const GoodLine cases[] = {
        {"1 1 1924 1 1", 1, 1, 1924, 1, 1},
        {"31 12 2007 12 2", 31, 12, 2007, 12, 2},
        {"  5\t2 1972   7 2  ", 5, 2, 1972, 7, 2},  // any run of blanks separates
        {"5 2 1972 7 2\r", 5, 2, 1972, 7, 2},       // a CRLF line
        {"05 02 1972 07 02", 5, 2, 1972, 7, 2},     // leading zeros
        {"9 9 1999 3 \u041C", 9, 9, 1999, 3, 1},    // М, Ж as the window's list has them
        {"9 9 1999 3 \u0416", 9, 9, 1999, 3, 2},
        {"9 9 1999 3 \u043C", 9, 9, 1999, 3, 1},    // and in lower case
        {"9 9 1999 3 \u0436", 9, 9, 1999, 3, 2},
        {"9 9 1999 3 M", 9, 9, 1999, 3, 1},         // a Latin M looks the same as М
        {"9 9 1999 3 m", 9, 9, 1999, 3, 1},
        {"31 2 1925 1 1", 31, 2, 1925, 1, 1},       // impossible dates are the core's to judge
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.line);
        // ParseResult holds an optional input and an error text. ASSERT_TRUE stops the case and
        // prints that error.
        const ParseResult r = ParseLine(c.line);
        ASSERT_TRUE(r.input) << r.error;
        EXPECT_EQ(r.input->day, c.day);
        EXPECT_EQ(r.input->month, c.month);
        EXPECT_EQ(r.input->year, c.year);
        EXPECT_EQ(r.input->hour, c.hour);
        EXPECT_EQ(r.input->sex, c.sex);
    }
}

struct BadLine {
    std::string line;
    const char* error;
};

TEST(ParseLine, SaysWhatIsWrong) {
    // The field count is checked before any value, and fields are split on runs of blanks, so
    // "1,1,1924,1,1" is one field. Values are then checked in order and the first bad one is
    // reported. A sign is not part of a number. An out-of-range value is echoed when it is
    // readable as a number. The 20-digit MONTH and 500-digit YEAR are not, so their messages omit
    // it. 4294967297 is 2^32 + 1 and 18446744073709551617 is 2^64 + 1, which would both wrap to 1.
    const BadLine cases[] = {
        {"", "empty line"},
        {" \t \r", "empty line"},
        {"1 1 1924 1", "expected 5 fields DAY MONTH YEAR HOUR SEX, found 4"},
        {"1 1 1924 1 1 1", "expected 5 fields DAY MONTH YEAR HOUR SEX, found 6"},
        {"1 1 1924 1 1 1 1 1 1 1", "expected 5 fields DAY MONTH YEAR HOUR SEX, found 10"},
        {"hello", "expected 5 fields DAY MONTH YEAR HOUR SEX, found 1"},
        {"1,1,1924,1,1", "expected 5 fields DAY MONTH YEAR HOUR SEX, found 1"},
        {"x 1 1924 1 1", "DAY is not a number"},
        {"1 jan 1924 1 1", "MONTH is not a number"},
        {"1 1 19z4 1 1", "YEAR is not a number"},
        {"1 1 1924 1.5 1", "HOUR is not a number"},
        {"-1 1 1924 1 1", "DAY is not a number"},
        {"+1 1 1924 1 1", "DAY is not a number"},
        {"1 1 1924 1 F", "SEX must be 1, \u041C or M (Cyrillic or Latin) for male, 2 or \u0416 for female"},
        {"1 1 1924 1 \u041C\u041C", "SEX must be 1, \u041C or M (Cyrillic or Latin) for male, 2 or \u0416 for female"},
        {"1 1 1924 1 MM", "SEX must be 1, \u041C or M (Cyrillic or Latin) for male, 2 or \u0416 for female"},
        {"0 1 1924 1 1", "DAY 0 is out of range 1..31"},
        {"32 1 1924 1 1", "DAY 32 is out of range 1..31"},
        {"1 13 1924 1 1", "MONTH 13 is out of range 1..12"},
        {"1 1 1923 1 1", "YEAR 1923 is out of range 1924..2007"},
        {"1 1 2008 1 1", "YEAR 2008 is out of range 1924..2007"},
        {"1 1 1924 0 1", "HOUR 0 is out of range 1..12"},
        {"1 1 1924 13 1", "HOUR 13 is out of range 1..12"},
        {"1 1 1924 1 3", "SEX 3 is out of range 1..2"},
        {"1 1 1924 1 0", "SEX 0 is out of range 1..2"},
        // Numbers that would wrap round in 32 or 64 bits must not come out in range.
        {"4294967297 1 1924 1 1", "DAY 4294967297 is out of range 1..31"},
        {"1 18446744073709551617 1924 1 1", "MONTH is out of range 1..12"},
        {"1 1 " + std::string(500, '9') + " 1 1", "YEAR is out of range 1924..2007"},
        {std::string("1 1\0 1924 1 1", 13), "MONTH is not a number"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 60));
        const ParseResult r = ParseLine(c.line);
        EXPECT_FALSE(r.input);
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(IsBlankLine, OnlyBlanksMakeABlankLine) {
    // Space, tab, CR, vertical tab and form feed count as blanks, and an empty line is blank. NUL
    // does not count.
    for (const char* blank : {"", " ", " \t \r", "\v\f"}) EXPECT_TRUE(IsBlankLine(blank)) << blank;
    for (const char* notBlank : {"x", " 1", "\t.\t", "1 1 1924 1 1"}) EXPECT_FALSE(IsBlankLine(notBlank)) << notBlank;
    EXPECT_FALSE(IsBlankLine(std::string_view("\0", 1)));
}

TEST(ParseFields, CommandLineFieldsFollowTheSameRules) {
    // ParseFields takes fields that are already split, such as command-line arguments. They follow
    // the same rules: Ж gives sex 2, a field is never split again, and an empty field is not a
    // number.
    const std::vector<std::string_view> good{"29", "2", "2004", "12", "\u0416"};
    const ParseResult ok = ParseFields(good);
    ASSERT_TRUE(ok.input) << ok.error;
    EXPECT_EQ(ok.input->sex, 2);

    const std::vector<std::string_view> blankInside{"1 ", "1", "1924", "1", "1"};
    EXPECT_EQ(ParseFields(blankInside).error, "DAY is not a number");
    const std::vector<std::string_view> empty{"1", "", "1924", "1", "1"};
    EXPECT_EQ(ParseFields(empty).error, "MONTH is not a number");
    const std::vector<std::string_view> three{"1", "1", "1924"};
    EXPECT_EQ(ParseFields(three).error, "expected 5 fields DAY MONTH YEAR HOUR SEX, found 3");
}

// Hands out its data a few bytes at a time, as a pipe may.
class TrickleSource final : public ByteSource {
public:
    TrickleSource(std::string data, std::size_t step) : data_(std::move(data)), step_(step) {}
    std::size_t Read(char* buf, std::size_t size) override {
        // Each read gives the smallest of the buffer size, the step and what remains. It returns 0
        // once all data is given.
        const std::size_t n = std::min({size, step_, data_.size() - pos_});
        data_.copy(buf, n, pos_);
        pos_ += n;
        return n;
    }

private:
    std::string data_;
    std::size_t step_;
    std::size_t pos_ = 0;
};

// "text" for a line, "<long>" for a line reported as too long.
std::vector<std::string> ReadAll(ByteSource& src) {
    // Next gives an empty optional at end of input, which ends the loop. A too-long line is shown
    // by its flag, not its text.
    LineReader reader(src);
    std::vector<std::string> lines;
    while (const auto line = reader.Next()) lines.push_back(line->tooLong ? "<long>" : std::string(line->text));
    return lines;
}

TEST(LineReader, SplitsLinesWhateverTheReadSizes) {
    // Lines end in "\n" or "\r\n", and the CR is dropped. Blank lines are returned as they are. A
    // last line without a newline is still returned. Steps 1 to 3 split "\r\n" and lines across
    // reads.
    const std::string input = "a\r\n\nbb\n  \nlast";
    const std::vector<std::string> expected{"a", "", "bb", "  ", "last"};
    for (std::size_t step : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1} << 20}) {
        SCOPED_TRACE(step);
        TrickleSource src(input, step);
        EXPECT_EQ(ReadAll(src), expected);
    }
    // Empty input gives no lines, and a single "\n" gives one empty line.
    MemorySource empty("");
    EXPECT_TRUE(ReadAll(empty).empty());
    MemorySource oneBlank("\n");
    EXPECT_EQ(ReadAll(oneBlank), std::vector<std::string>{""});
}

TEST(LineReader, ReportsOverlongLinesAndGoesOn) {
    // A line of exactly MaxLine bytes is returned whole. One more byte makes it a single "<long>"
    // entry. The reader then skips to the next newline and goes on.
    const std::string atLimit(LineReader::MaxLine, 'x');
    const std::string overLimit(LineReader::MaxLine + 1, 'y');
    const std::string huge(5'000'000, 'z');  // far beyond the reader's buffer
    // The 5,000,000-byte lines cross many reader buffers. The huge lines test three endings: "\n",
    // "\r\n", and end of input with no newline.
    const std::string input = atLimit + "\n" + overLimit + "\nok\n" + huge + "\n" + huge + "\r\n1\n" + huge;
    const std::vector<std::string> expected{atLimit, "<long>", "ok", "<long>", "<long>", "1", "<long>"};
    for (std::size_t step : {std::size_t{7}, std::size_t{4096}, std::size_t{1} << 24}) {
        SCOPED_TRACE(step);
        TrickleSource src(input, step);
        EXPECT_EQ(ReadAll(src), expected);
    }
}

}  // namespace
}  // namespace korvilen::cli
