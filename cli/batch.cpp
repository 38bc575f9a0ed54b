// The batch: lines of five fields in, one JSON line out for each, in order;
// blank lines are skipped.
#include <algorithm>

#include "cli/chart_cli.h"

namespace korvilen::cli {
namespace {

constexpr std::string_view TooLongError = "line is longer than 1024 bytes";
static_assert(LineReader::MaxLine == 1024);

// The output, gathered and written in large pieces.
class Output {
public:
    explicit Output(ByteSink& sink) : sink_(sink), buf_(Size, '\0') {}

    // Room for n bytes, to be taken with Commit.
    char* Room(std::size_t n) {
        if (buf_.size() - used_ < n) {
            Flush();
            if (buf_.size() < n) buf_.resize(n);
        }
        return buf_.data() + used_;
    }
    void Commit(const char* end) noexcept { used_ = static_cast<std::size_t>(end - buf_.data()); }
    void Put(std::string_view bytes) {
        char* p = Room(bytes.size());
        Commit(std::copy(bytes.begin(), bytes.end(), p));
    }
    void Flush() {
        if (used_ == 0) return;
        sink_.Write({buf_.data(), used_});
        used_ = 0;
    }

private:
    static constexpr std::size_t Size = 1 << 20;  // a few hundred charts
    ByteSink& sink_;
    std::string buf_;  // used_ bytes of it hold output
    std::size_t used_ = 0;
};

}  // namespace

int RunBatch(ByteSource& src, ByteSink& sink, bool extended, std::optional<YearRange> years) {
    LineReader reader(src);
    Output out(sink);
    CollectingView view;
    std::optional<DetailedChart> detail;
    std::optional<ChartYears> chartYears;
    std::string tail;  // the extended and the years' members, kept for its capacity
    std::string error;
    std::size_t lineNumber = 0;
    int status = 0;
    while (const auto line = reader.Next()) {
        ++lineNumber;
        // A blank line, often the last of a file, is no chart and no error; the
        // lines after it keep their numbers.
        if (!line->tooLong && IsBlankLine(line->text)) {
            if (!reader.Ready()) out.Flush();
            continue;
        }
        const ParseResult r = line->tooLong ? ParseResult{std::nullopt, std::string(TooLongError)}
                                            : ParseLine(line->text);
        const bool ok = r.input && (years      ? CalculateDetailed(*r.input, view, detail, chartYears)
                                    : extended ? CalculateDetailed(*r.input, view, detail)
                                               : Calculate(*r.input, view));
        if (ok) {
            char* p = out.Room(ChartJsonBound(view) + 1);
            p = WriteChartJson(p, *r.input, view);
            if (extended || years) {
                out.Commit(p - 1);  // the tails bring the closing brace
                tail.clear();
                if (extended) AppendExtendedTail(tail, detail);
                if (extended && years) tail.pop_back();
                if (years) AppendYearsTail(tail, chartYears, *years);
                p = out.Room(tail.size() + 1);
                p = std::copy(tail.begin(), tail.end(), p);
            }
            *p++ = '\n';
            out.Commit(p);
        } else {
            error.clear();
            if (r.input) {
                AppendDateErrorJson(error, *r.input);
            } else {
                AppendLineErrorJson(error, lineNumber, r.error);
                status = 1;
            }
            error += '\n';
            out.Put(error);
        }
        // Answer the lines that have come before waiting for more, so that a
        // batch fed line by line through a pipe answers each line at once.
        if (!reader.Ready()) out.Flush();
    }
    out.Flush();
    return status;
}

int RunBatch(ByteSource& src, ByteSink& sink, bool extended) { return RunBatch(src, sink, extended, std::nullopt); }

int RunBatch(ByteSource& src, ByteSink& sink) { return RunBatch(src, sink, false); }

}  // namespace korvilen::cli
