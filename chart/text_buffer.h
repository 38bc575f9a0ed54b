// A short text built on the stack: the display steps compose labels of a few
// dozen characters for every chart, so they avoid the heap.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace korvilen {

class TextBuffer {
public:
    // The longest text of a chart, a year line, is under 100 bytes; a text
    // that does not fit is a fault of ours, never cut short quietly.
    static constexpr std::size_t Capacity = 160;

    TextBuffer& operator<<(std::string_view s) {
        if (s.size() > Capacity - len_) throw std::length_error("text longer than its buffer");
        s.copy(buf_.data() + len_, s.size());
        len_ += s.size();
        return *this;
    }
    TextBuffer& operator<<(unsigned v) {
        std::array<char, 10> digits;
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), v).ptr;
        return *this << std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
    }
    std::string_view view() const noexcept { return {buf_.data(), len_}; }

private:
    std::array<char, Capacity> buf_;
    std::size_t len_ = 0;
};

}  // namespace korvilen
