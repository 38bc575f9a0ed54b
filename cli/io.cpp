// Byte sources and sinks, the output buffer and the bounded line reader.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "cli/chart_cli.h"

namespace korvilen::cli {

std::size_t FdSource::Read(char* buf, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, buf, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "read");
    }
}

void FdSink::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "write");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::size_t MemorySource::Read(char* buf, std::size_t size) {
    const std::size_t n = std::min(size, data_.size());
    std::memcpy(buf, data_.data(), n);
    data_.remove_prefix(n);
    return n;
}

namespace {
constexpr std::size_t ReadBlock = 1 << 16;
}

LineReader::LineReader(ByteSource& src) : src_(src) {
    buf_.resize(ReadBlock + MaxLine + 1);
}

bool LineReader::Ready() const noexcept {
    return eof_ || std::memchr(buf_.data() + begin_, '\n', end_ - begin_) != nullptr;
}

bool LineReader::Fill() {
    if (eof_) return false;
    // Keep the unfinished line, move it to the front, read behind it.
    if (begin_ > 0) {
        std::memmove(buf_.data(), buf_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    const std::size_t n = src_.Read(buf_.data() + end_, buf_.size() - end_);
    if (n == 0) {
        eof_ = true;
        return false;
    }
    end_ += n;
    return true;
}

std::optional<LineReader::Line> LineReader::Next() {
    bool skipping = false;  // inside a line that is already too long
    std::size_t scanned = begin_;
    for (;;) {
        const char* base = buf_.data();
        const void* nl = std::memchr(base + scanned, '\n', end_ - scanned);
        if (nl != nullptr) {
            const auto at = static_cast<std::size_t>(static_cast<const char*>(nl) - base);
            Line line;
            if (skipping || at - begin_ > MaxLine) {
                line.tooLong = true;
            } else {
                line.text = std::string_view(base + begin_, at - begin_);
                if (!line.text.empty() && line.text.back() == '\r') line.text.remove_suffix(1);
            }
            begin_ = at + 1;
            return line;
        }
        if (end_ - begin_ > MaxLine) {
            // Too long already: drop what we have and look for its end.
            skipping = true;
            begin_ = end_ = 0;
        }
        scanned = end_ - begin_;
        if (!Fill()) break;
    }
    // End of input: a last line without its line end still counts.
    if (skipping) {
        begin_ = end_;
        return Line{{}, true};
    }
    if (begin_ == end_) return std::nullopt;
    Line line;
    line.text = std::string_view(buf_.data() + begin_, end_ - begin_);
    if (line.text.back() == '\r') line.text.remove_suffix(1);
    begin_ = end_;
    return line;
}

}  // namespace korvilen::cli
