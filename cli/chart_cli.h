// korvilen-chart: the chart core as a command.
//
// arguments or batch lines -> ParseFields -> Calculate (the core, into a
// CollectingView) -> AppendChartJson / AppendChartText (the core's) -> fd
//
// Everything here is small and free of process state so that tests and a
// fuzz target can drive it from memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "birth_time/birth_time.h"
#include "calculation/chart_text.h"
#include "cards/card.h"
#include "cards/location.h"
#include "calculation/collecting_view.h"
#include "readings/detailed_chart.h"
#include "readings/years.h"

namespace korvilen::cli {

// The five fields of a chart in their order, with their ranges.
struct FieldRule {
    std::string_view name;
    unsigned low;
    unsigned high;
};
inline constexpr std::array<FieldRule, 5> FieldRules{{
    {"DAY", 1, 31},
    {"MONTH", 1, 12},
    {"YEAR", 1924, 2007},
    {"HOUR", 1, 12},
    {"SEX", 1, 2},
}};

// What is wrong with the fields, for a message in another language than
// ParseResult's (korvilen --pdf says it in Russian).
enum class FieldProblem : std::uint8_t { None, Count, NotNumber, OutOfRange };

// Either the input or a message that says what is wrong with the fields.
struct ParseResult {
    std::optional<ChartInput> input;
    std::string error;
    FieldProblem problem = FieldProblem::None;
    std::size_t field = 0;  // 0..4 (DAY .. SEX) for NotNumber and OutOfRange; the count found for Count
};

// Checks five fields: four decimal numbers and the sex (1, 2, М or Ж; the
// Latin M, which looks the same, stands for М).
ParseResult ParseFields(std::span<const std::string_view> fields);
// One batch line: fields separated by spaces or tabs (a trailing CR is ignored).
ParseResult ParseLine(std::string_view line);
// A line of nothing but blanks, which the batch skips.
bool IsBlankLine(std::string_view line) noexcept;

// JSON: a string literal with its quotes; UTF-8 passes through unchanged.
void AppendJsonString(std::string& out, std::string_view utf8);
// {"in":[...],"widgets":{...},"element_button":"Button_Water"}
void AppendChartJson(std::string& out, const ChartInput& in, const CollectingView& view);
// The same written straight into memory, for the batch: at most
// ChartJsonBound(view) bytes from p on; returns the end of what it wrote.
std::size_t ChartJsonBound(const CollectingView& view) noexcept;
char* WriteChartJson(char* p, const ChartInput& in, const CollectingView& view) noexcept;
// {"in":[...],"error":"Invalid argument to date encode."}
void AppendDateErrorJson(std::string& out, const ChartInput& in);
// {"line":N,"error":"..."}
void AppendLineErrorJson(std::string& out, std::size_t lineNumber, std::string_view message);

// ,"extended":{...}} -- the detailed chart as the last member of a chart's
// object, with the object's closing brace: it takes the place of the closing
// brace that AppendChartJson and WriteChartJson end with.
void AppendExtendedTail(std::string& out, const std::optional<DetailedChart>& detail);

// "key":"value", "key":number
void AppendJsonMember(std::string& out, std::string_view key, std::string_view value);
void AppendJsonNumber(std::string& out, std::string_view key, int value);
// [{"stem":"辛","god":"比肩","ru":{"stem":"Синь (8) - ИМ","god":"Друг"}}]
void AppendHiddenStemsJson(std::string& out, std::span<const HiddenStem> hidden);

// --years FROM-TO or --years YEAR, within 1924-2100.
std::optional<YearRange> ParseYearRange(std::string_view text) noexcept;
// ,"luck_pillars":[...],"relations":[...],"years":[...]} -- the chart in
// time as the last members of a chart's object, with the object's closing
// brace, in place of the closing brace of the object written so far.
void AppendYearsTail(std::string& out, const std::optional<ChartYears>& years, YearRange range);

// Where bytes come from and go to; the command uses file descriptors, tests
// and fuzzing use memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to size bytes into buf; 0 at end of input.
    virtual std::size_t Read(char* buf, std::size_t size) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(std::string_view bytes) = 0;
};

class FdSource final : public ByteSource {
public:
    explicit FdSource(int fd) noexcept : fd_(fd) {}
    std::size_t Read(char* buf, std::size_t size) override;  // throws std::system_error
private:
    int fd_;
};

class FdSink final : public ByteSink {
public:
    explicit FdSink(int fd) noexcept : fd_(fd) {}
    void Write(std::string_view bytes) override;  // throws std::system_error
private:
    int fd_;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view data) noexcept : data_(data) {}
    std::size_t Read(char* buf, std::size_t size) override;
private:
    std::string_view data_;
};

class StringSink final : public ByteSink {
public:
    void Write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// Splits input into lines with bounded memory: a line longer than MaxLine
// bytes is skipped up to its end and reported as too long.
class LineReader {
public:
    static constexpr std::size_t MaxLine = 1024;
    explicit LineReader(ByteSource& src);

    struct Line {
        std::string_view text;  // without the line end; empty when tooLong
        bool tooLong = false;
    };
    // The next line, or nothing at the end of input. The text stays valid
    // until the next call.
    std::optional<Line> Next();
    // Whether Next can answer without reading: a whole line is buffered or
    // the input has ended.
    bool Ready() const noexcept;

private:
    bool Fill();  // reads more after end_; false at end of input

    ByteSource& src_;
    std::string buf_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
};

// Reads lines of five fields and writes one JSON line for each, in order;
// blank lines are skipped. Returns the exit status: 0, or 1 when at least one
// line was malformed.
int RunBatch(ByteSource& src, ByteSink& sink);
// The same with the detailed chart added to each chart when extended (--extended).
int RunBatch(ByteSource& src, ByteSink& sink, bool extended);
// And with the chart in time for a range of years (--years).
int RunBatch(ByteSource& src, ByteSink& sink, bool extended, std::optional<YearRange> years);

// A birth as a clock time at a place: --clock HH:MM with --zone ZONE and
// --longitude LON (or --place NAME), --later; or --batch --clock.
struct ClockOptions {
    std::optional<std::string_view> clock, zone, longitude, place;
    bool clockFlag = false;  // --clock without a time, as --batch --clock takes it
    bool later = false;
    bool Any() const noexcept;
};
// Checks the options and fields (DAY MONTH YEAR SEX) and writes the steps and
// the chart, as text or JSON; or runs the batch of lines of seven fields
// DAY MONTH YEAR HH:MM ZONE LONGITUDE SEX; with `years`, the chart in time
// follows as for any chart. Returns the exit status.
int RunClockCommand(const ClockOptions& options, std::span<const std::string_view> fields, bool json,
                    bool batch, bool extended, std::optional<YearRange> years, ByteSource& in, ByteSink& out,
                    ByteSink& err);
// The batch of lines of seven fields; each chart's JSON gains "birth_time".
int RunClockBatch(ByteSource& src, ByteSink& sink, bool extended, bool later,
                  std::optional<YearRange> years = std::nullopt);
// {"clock":"07:30","zone":"Europe/Moscow","abbreviation":"MSD",...,"notes":[...]}
void AppendBirthTimeJson(std::string& out, const birth_time::BirthTimeResult& r);

// "korvilen-chart: " a b, a line on the error output.
void Say(ByteSink& err, std::string_view a, std::string_view b = {});

// The chart of a card: a card entered as a clock time at a place gives the
// chart of its clock entry converted now, as --clock converts it; where the
// time-zone database now says otherwise than when the card was saved, or no
// longer converts the entry (the card's own chart then), a warning in
// Russian says so.
struct CardChart {
    ChartInput birth;
    std::optional<birth_time::BirthTimeResult> clock;
    std::string warning;
};
CardChart ChartOfCard(const cards::Card& card);

// The one card a name means in the card index (read, never written): the
// cards of that name when case and ё/е are ignored, else those whose names
// contain it. Else why not, in Russian, and the exit status: 1 none or
// several (listed), 3 the index unreadable or nowhere.
struct CardFound {
    std::optional<cards::Card> card;
    std::string error;
    int status = 0;
};
CardFound FindCard(std::string_view name, const cards::Environment& env = cards::ProcessEnvironment);

// --cards (the card index as JSON lines) and --card NAME [--json [--extended]]
// (a card's chart); nothing when args hold neither. Reads the index at the
// place the environment gives, and never writes it.
std::optional<int> RunCardsCommand(std::span<const std::string_view> args, ByteSink& out, ByteSink& err,
                                   const cards::Environment& env = cards::ProcessEnvironment);

// The language of --help, as the manual pages are: Russian where the
// locale's language is Russian (the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty begins with "ru"), English otherwise. The charts
// are Russian whatever the locale.
enum class HelpLanguage { English, Russian };
HelpLanguage HelpLanguageOf(const char* lcAll, const char* lcMessages, const char* lang) noexcept;

// The whole command; args without the program name. Writes to out and err,
// returns the exit status (0 done, 1 bad input or date, 2 wrong usage).
int RunCommand(std::span<const std::string_view> args, ByteSource& in, ByteSink& out,
               ByteSink& err, HelpLanguage help = HelpLanguage::English);

}  // namespace korvilen::cli
