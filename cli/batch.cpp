// The batch: lines of five fields in, one JSON line out for each, in order.
//
// Lines are read and parsed in blocks; the charts of a block are computed on
// the main thread or a helper thread, and the blocks' output is written whole
// and in order, so the order of the lines never changes. A block takes only
// the lines that have already arrived, so a batch fed line by line through a
// pipe still answers every line at once.
#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "cli/chart_cli.h"

namespace korvilen::cli {
namespace {

constexpr std::string_view TooLongError = "line is longer than 1024 bytes";
static_assert(LineReader::MaxLine == 1024);

class Block {
public:
    static constexpr std::size_t MaxLines = 512;

    void Clear(std::size_t firstLine) noexcept {
        firstLine_ = firstLine;
        count_ = 0;
        used_ = 0;
    }
    bool Empty() const noexcept { return count_ == 0; }
    bool Full() const noexcept { return count_ == MaxLines; }
    bool Malformed() const noexcept {
        for (std::size_t i = 0; i < count_; ++i)
            if (!entries_[i].input) return true;
        return false;
    }
    std::string_view Output() const noexcept { return {out_.data(), used_}; }

    void Add(const LineReader::Line& line) {
        if (count_ == entries_.size()) entries_.emplace_back();
        ParseResult& e = entries_[count_++];
        if (line.tooLong) {
            e.input.reset();
            e.error = TooLongError;
        } else {
            e = ParseLine(line.text);
        }
    }

    // Computes the charts and writes the JSON lines.
    void Render() {
        for (std::size_t i = 0; i < count_; ++i) {
            const ParseResult& e = entries_[i];
            if (!e.input) {
                scratch_.clear();
                AppendLineErrorJson(scratch_, firstLine_ + i, e.error);
                Put(scratch_);
            } else if (Calculate(*e.input, view_)) {
                char* p = Room(ChartJsonBound(view_) + 1);
                p = WriteChartJson(p, *e.input, view_);
                *p++ = '\n';
                used_ = static_cast<std::size_t>(p - out_.data());
            } else {
                scratch_.clear();
                AppendDateErrorJson(scratch_, *e.input);
                Put(scratch_);
            }
        }
    }

private:
    char* Room(std::size_t n) {
        if (out_.size() - used_ < n) out_.resize(std::max(out_.size() * 2, used_ + n));
        return out_.data() + used_;
    }
    void Put(std::string_view line) {
        char* p = Room(line.size() + 1);
        std::memcpy(p, line.data(), line.size());
        p[line.size()] = '\n';
        used_ += line.size() + 1;
    }

    std::vector<ParseResult> entries_;  // kept between blocks: no allocation once warm
    std::size_t count_ = 0;
    std::size_t firstLine_ = 1;
    std::string out_;  // grown, never shrunk; used_ bytes hold the output
    std::size_t used_ = 0;
    std::string scratch_;
    CollectingView view_;
};

// A ring of blocks between the reader and the writer. The main thread fills
// blocks with the lines that have arrived, writes finished blocks in order,
// and in between renders blocks itself; a helper thread renders the oldest
// block nobody has taken. Neither waits for the other unless it has nothing
// else to do, which matters when other work shares the two cores.
class Pipeline {
public:
    static constexpr std::size_t Size = 8;

    Pipeline(ByteSource& src, ByteSink& sink, bool helper) : reader_(src), sink_(sink) {
        if (helper) helper_ = std::thread([this] { HelperLoop(); });
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;
    ~Pipeline() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (helper_.joinable()) helper_.join();  // after the block it is rendering
    }

    int Run() {
        int status = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            if (failure_) std::rethrow_exception(failure_);
            // Write what is finished, oldest first.
            while (count_ > 0 && state_[head_] == State::Rendered) {
                Block& block = blocks_[head_];
                lock.unlock();
                sink_.Write(block.Output());
                if (block.Malformed()) status = 1;
                lock.lock();
                state_[head_] = State::Free;
                head_ = (head_ + 1) % Size;
                --count_;
            }
            // Take in what has arrived; wait for input only with nothing else to do.
            if (!ended_ && count_ < Size && (count_ == 0 || reader_.Ready())) {
                const std::size_t slot = (head_ + count_) % Size;
                lock.unlock();
                const bool got = Fill(blocks_[slot], count_ == 0);
                lock.lock();
                if (got) {
                    state_[slot] = State::Filled;
                    ++count_;
                    changed_.notify_all();
                }
                continue;
            }
            if (count_ == 0) return status;  // input ended and everything written
            // Render the oldest untaken block here, or wait for the helper.
            if (const auto slot = Untaken()) {
                Render(lock, *slot);
            } else {
                changed_.wait(lock);
            }
        }
    }

private:
    enum class State { Free, Filled, Rendering, Rendered };

    bool Fill(Block& block, bool waitForOne) {
        block.Clear(nextLine_);
        while (!block.Full() && ((waitForOne && block.Empty()) || reader_.Ready())) {
            const auto line = reader_.Next();
            if (!line) {
                ended_ = true;
                break;
            }
            block.Add(*line);
            ++nextLine_;
        }
        return !block.Empty();
    }

    std::optional<std::size_t> Untaken() const {
        for (std::size_t i = 0; i < count_; ++i) {
            const std::size_t slot = (head_ + i) % Size;
            if (state_[slot] == State::Filled) return slot;
        }
        return std::nullopt;
    }

    // Called with the lock held; renders without it.
    void Render(std::unique_lock<std::mutex>& lock, std::size_t slot) {
        state_[slot] = State::Rendering;
        lock.unlock();
        std::exception_ptr failure;
        try {
            blocks_[slot].Render();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        state_[slot] = State::Rendered;
        if (failure) failure_ = failure;
        changed_.notify_all();
    }

    void HelperLoop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            std::optional<std::size_t> slot;
            changed_.wait(lock, [&] { return stop_ || (slot = Untaken()); });
            if (stop_) return;
            Render(lock, *slot);
        }
    }

    LineReader reader_;  // main thread only
    ByteSink& sink_;
    std::size_t nextLine_ = 1;
    bool ended_ = false;

    std::array<Block, Size> blocks_;  // a block belongs to whoever moved it out of its state
    std::mutex mutex_;                // guards what follows
    std::condition_variable changed_;
    std::array<State, Size> state_{};
    std::size_t head_ = 0;   // oldest block not yet written
    std::size_t count_ = 0;  // blocks in use from head_ on
    bool stop_ = false;
    std::exception_ptr failure_;
    std::thread helper_;  // last: starts once the rest is ready
};

}  // namespace

int RunBatch(ByteSource& src, ByteSink& sink, unsigned threads) {
    Pipeline pipeline(src, sink, threads > 1);
    return pipeline.Run();
}

}  // namespace korvilen::cli
