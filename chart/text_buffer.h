// A short text built on the stack: the display steps compose labels of a few
// dozen characters many times per second, so they avoid the heap.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace korvilen {

class TextBuffer {
public:
    static constexpr std::size_t Capacity = 160;  // the longest year line is under 100 bytes

    TextBuffer& operator<<(std::string_view s) noexcept {
        const std::size_t n = std::min(s.size(), Capacity - len_);
        std::copy_n(s.data(), n, buf_.data() + len_);
        len_ += n;
        return *this;
    }
    TextBuffer& operator<<(unsigned v) noexcept {
        std::array<char, 10> digits{};
        std::size_t k = 0;
        do {
            digits[k++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
        while (k > 0 && len_ < Capacity) buf_[len_++] = digits[--k];
        return *this;
    }
    std::string_view view() const noexcept { return {buf_.data(), len_}; }

private:
    std::array<char, Capacity> buf_;
    std::size_t len_ = 0;
};

}  // namespace korvilen
