#include "cards/fold.h"

#include <array>

namespace korvilen::cards {
namespace {

// Upper-case letters and their lower-case forms, by blocks of Unicode's
// simple case folding. `pairs`: the block alternates upper, lower (only the
// code points of `first`'s parity are upper-case, each folding to the next).
struct FoldRange {
    char32_t first;
    char32_t last;
    int delta;
    bool pairs;
};

constexpr auto FoldTable = std::to_array<FoldRange>({
    {U'A', U'Z', 32, false},
    {0x00B5, 0x00B5, 0x03BC - 0x00B5, false},  // micro sign -> μ
    {0x00C0, 0x00D6, 32, false},
    {0x00D8, 0x00DE, 32, false},
    {0x0100, 0x012F, 1, true},
    {0x0132, 0x0137, 1, true},
    {0x0139, 0x0148, 1, true},
    {0x014A, 0x0177, 1, true},
    {0x0178, 0x0178, 0x00FF - 0x0178, false},  // Ÿ -> ÿ
    {0x0179, 0x017E, 1, true},
    {0x017F, 0x017F, 's' - 0x017F, false},    // long s
    {0x0386, 0x0386, 0x03AC - 0x0386, false},  // Greek with tonos
    {0x0388, 0x038A, 37, false},
    {0x038C, 0x038C, 64, false},
    {0x038E, 0x038F, 63, false},
    {0x0391, 0x03A1, 32, false},
    {0x03A3, 0x03AB, 32, false},
    {0x03C2, 0x03C2, 1, false},                // final sigma -> σ
    {0x0400, 0x040F, 80, false},               // Ѐ..Џ -> ѐ..џ
    {0x0410, 0x042F, 32, false},               // А..Я -> а..я
    {0x0460, 0x0481, 1, true},
    {0x048A, 0x04BF, 1, true},
    {0x04C0, 0x04C0, 15, false},               // palochka
    {0x04C1, 0x04CE, 1, true},
    {0x04D0, 0x052F, 1, true},
    {0x0531, 0x0556, 48, false},               // Armenian
    {0x1E00, 0x1E95, 1, true},                 // Latin extended additional
    {0x1E9E, 0x1E9E, 0x00DF - 0x1E9E, false},  // capital sharp s -> ß
    {0x1EA0, 0x1EFF, 1, true},
    {0xFF21, 0xFF3A, 32, false},               // full-width Latin
});
static_assert(FoldTable.front().first == U'A' && FoldTable.back().last == 0xFF3A);

constexpr char32_t YoLower = 0x0451;  // ё
constexpr char32_t YeLower = 0x0435;  // е

constexpr char32_t CaseFold(char32_t c) noexcept {
    for (const FoldRange& r : FoldTable) {
        if (c < r.first) break;
        if (c > r.last) continue;
        if (r.pairs && (c - r.first) % 2 != 0) return c;
        return static_cast<char32_t>(static_cast<int>(c) + r.delta);
    }
    return c;
}

static_assert(CaseFold(U'Q') == U'q' && CaseFold(0x0401) == YoLower && CaseFold(0x042F) == 0x044F);
static_assert(CaseFold(0x0100) == 0x0101 && CaseFold(0x0101) == 0x0101 && CaseFold(0x00D7) == 0x00D7);

// The folded form of every code point below U+0580 (Latin, Greek, Cyrillic,
// Armenian: nearly all the text of a card), looked up rather than searched
// for: folding the texts of ten thousand cards, as the card index window
// does when it opens, took a third of its 150 ms that way.
constexpr char32_t TableEnd = 0x0580;
constexpr auto SmallFold = [] {
    std::array<char16_t, TableEnd> table{};
    for (char32_t c = 0; c < TableEnd; ++c) {
        const char32_t f = CaseFold(c);
        table[c] = static_cast<char16_t>(f == YoLower ? YeLower : f);
    }
    return table;
}();
static_assert(SmallFold[0x0401] == YeLower && SmallFold[U'Z'] == U'z' && SmallFold[0x017F] == U's');

// Writes a code point as UTF-8; returns the end.
char* PutUtf8(char* p, char32_t c) noexcept {
    if (c < 0x80) {
        *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (c >> 18));
        *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return p;
}

}  // namespace

char32_t FoldCodePoint(char32_t c) noexcept {
    if (c < TableEnd) return SmallFold[c];
    const char32_t folded = CaseFold(c);
    return folded == YoLower ? YeLower : folded;
}

std::string FoldForSearch(std::string_view utf8) {
    // No folded form is longer than its letter, so the text fits in the
    // bytes of the input.
    std::string out(utf8.size(), '\0');
    char* p = out.data();
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char b = in[i];
        if (b < 0x80) {
            *p++ = static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
            ++i;
            continue;
        }
        // Two bytes (Cyrillic and the rest below U+0800), the common case.
        if (b >= 0xC2 && b <= 0xDF && i + 1 < size && (in[i + 1] & 0xC0) == 0x80) {
            const char32_t c = (char32_t{b & 0x1Fu} << 6) | (in[i + 1] & 0x3Fu);
            p = PutUtf8(p, FoldCodePoint(c));
            i += 2;
            continue;
        }
        // The length of a longer sequence by its lead byte; a sequence that
        // is not UTF-8 (a stray byte, one cut short) passes a byte at a time.
        const std::size_t length = b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        char32_t c = length == 3 ? b & 0x0Fu : b & 0x07u;
        bool whole = length != 0 && i + length <= size;
        for (std::size_t k = 1; whole && k < length; ++k) {
            whole = (in[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (in[i + k] & 0x3Fu);
        }
        // Overlong and surrogate forms are not UTF-8 either.
        whole = whole && !(length == 3 && c < 0x800) && !(length == 4 && (c < 0x10000 || c > 0x10FFFF)) &&
                !(c >= 0xD800 && c <= 0xDFFF);
        if (!whole) {
            *p++ = static_cast<char>(b);
            ++i;
            continue;
        }
        p = PutUtf8(p, FoldCodePoint(c));
        i += length;
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

}  // namespace korvilen::cards
