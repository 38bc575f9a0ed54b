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

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

char32_t FoldCodePoint(char32_t c) noexcept {
    const char32_t folded = CaseFold(c);
    return folded == YoLower ? YeLower : folded;
}

std::string FoldForSearch(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
            ++i;
            continue;
        }
        // The length of the sequence by its lead byte; a sequence that is not
        // UTF-8 (a stray byte, one cut short) passes one byte at a time.
        const std::size_t length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        char32_t c = length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        bool whole = length != 0 && i + length <= utf8.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong and surrogate forms are not UTF-8 either.
        whole = whole && !(length == 3 && c < 0x800) && !(length == 4 && (c < 0x10000 || c > 0x10FFFF)) &&
                !(c >= 0xD800 && c <= 0xDFFF);
        if (!whole) {
            out += utf8[i];
            ++i;
            continue;
        }
        AppendUtf8(out, FoldCodePoint(c));
        i += length;
    }
    return out;
}

}  // namespace korvilen::cards
