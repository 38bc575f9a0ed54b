#include "places/fold.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace korvilen::places {
namespace {

// The base letter of each Latin letter with diacritics from U+00C0 to U+024F
// (Latin-1 Supplement, Latin Extended-A and -B) and from U+1E00 to U+1EFF
// (Latin Extended Additional, the Vietnamese letters among them): the first
// letter of its Unicode canonical decomposition, lower case. '.' marks a code
// point without one (kept as it is), '*' one that stands for two letters
// (LatinLigatures).
constexpr std::string_view LatinBase00C0 =
    "aaaaaa*ceeeeiiiidnooooo.ouuuuy**aaaaaa*ceeeeiiiidnooooo.ouuuuy*y"   // U+00C0
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii**jjkkklllllll"   // U+0100
    "lllnnnnnnnnnoooooo**rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs"   // U+0140
    "bbbb...ccdddd.eeeffg...ikkl..nnooo..pp.....ttttuu.vyyzz........."   // U+0180
    "....*********aaiioouuuuuuuuuueaaaa..ggggkkoooo..j***gg..nnaa...."   // U+01C0
    "aaaaeeeeiiiioooorrrruuuussttyyhhnd..zzaaeeooooooooyylntj..acclts"   // U+0200
    "z..bu.eejj..rryy";                                                  // U+0240
static_assert(LatinBase00C0.size() == 0x250 - 0xC0);
static_assert(LatinBase00C0[0xE3 - 0xC0] == 'a');   // ã
static_assert(LatinBase00C0[0x15F - 0xC0] == 's');  // ş
static_assert(LatinBase00C0[0x1DD - 0xC0] == 'e');  // ǝ, the Azerbaijani schwa in some spellings

constexpr std::string_view LatinBase1E00 =
    "aabbbbbbccddddddddddeeeeeeeeeeffgghhhhhhhhhhiiiikkkkkkllllllllmm"   // U+1E00
    "mmmmnnnnnnnnoooooooopppprrrrrrrrssssssssssttttttttuuuuuuuuuuvvvv"   // U+1E40
    "wwwwwwwwwwxxxxyyzzzzzzhtwyasss*.aaaaaaaaaaaaaaaaaaaaaaaaeeeeeeee"   // U+1E80
    "eeeeeeeeiiiioooooooooooooooooooooooouuuuuuuuuuuuuuyyyyyyyy**vvyy";  // U+1EC0
static_assert(LatinBase1E00.size() == 0x100);
static_assert(LatinBase1E00[0x1ED9 - 0x1E00] == 'o');  // ộ, as in "Hà Nội"

struct Ligature {
    char32_t codePoint;
    std::string_view letters;
};

constexpr std::array<Ligature, 24> LatinLigatures{{
    {0xC6, "ae"}, {0xDE, "th"}, {0xDF, "ss"}, {0xE6, "ae"}, {0xFE, "th"},
    {0x132, "ij"}, {0x133, "ij"}, {0x152, "oe"}, {0x153, "oe"},
    {0x1C4, "dz"}, {0x1C5, "dz"}, {0x1C6, "dz"}, {0x1C7, "lj"}, {0x1C8, "lj"}, {0x1C9, "lj"},
    {0x1CA, "nj"}, {0x1CB, "nj"}, {0x1CC, "nj"}, {0x1F1, "dz"}, {0x1F2, "dz"}, {0x1F3, "dz"},
    {0x1E9E, "ss"}, {0x1EFA, "ll"}, {0x1EFB, "ll"},
}};

// Every '*' of the tables has its letters.
constexpr bool LigaturesComplete() {
    for (const auto& [table, first] :
         {std::pair{LatinBase00C0, char32_t{0xC0}}, std::pair{LatinBase1E00, char32_t{0x1E00}}})
        for (std::size_t k = 0; k < table.size(); ++k) {
            if (table[k] != '*') continue;
            bool found = false;
            for (const Ligature& l : LatinLigatures) found = found || l.codePoint == first + k;
            if (!found) return false;
        }
    return true;
}
static_assert(LigaturesComplete());

// One code point from UTF-8, strictly: a byte that begins no well-formed
// sequence (stray continuation, overlong form, surrogate, beyond U+10FFFF)
// is one invalid unit.
struct Decoded {
    char32_t codePoint;
    std::size_t length;
    bool valid;
};

Decoded Decode(std::string_view s, std::size_t i) noexcept {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, smallest = 0x10000;
    } else {
        return {0, 1, false};
    }
    if (s.size() - i < length) return {0, 1, false};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) return {0, 1, false};
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 1, false};
    return {cp, length, true};
}

// Writes `cp` in UTF-8 at `w`; returns the end.
char* WriteUtf8(char* w, char32_t cp) noexcept {
    if (cp < 0x80) {
        *w++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *w++ = static_cast<char>(0xC0 | (cp >> 6));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *w++ = static_cast<char>(0xE0 | (cp >> 12));
        *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *w++ = static_cast<char>(0xF0 | (cp >> 18));
        *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return w;
}

// Marks inside a word that are not letters of it: apostrophes and the signs
// transliterations use for them ("Oktyabr'skiy", "Oltinko‘l",
// "Mar’ina"), the acute and combining accents, the soft hyphen.
constexpr bool IsDropped(char32_t cp) noexcept {
    return cp == U'\'' || cp == U'`' || cp == 0xAD || cp == 0xB4 || cp == 0x2B9 || cp == 0x2BB ||
           cp == 0x2BC || cp == 0x2BE || cp == 0x2BF || cp == 0x2018 || cp == 0x2019 ||
           cp == 0x201B || cp == 0x2032 || (cp >= 0x300 && cp <= 0x36F);
}

// Marks between words: ASCII punctuation and controls, the Latin-1 signs
// (no-break space, «», ×, ÷), and the general punctuation, letterlike,
// arrow and mathematical blocks (dashes, №), the ideographic space, the byte
// order mark and the replacement character.
constexpr bool IsSeparator(char32_t cp) noexcept {
    if (cp < 0x80) {
        return !((cp >= U'0' && cp <= U'9') || (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z'));
    }
    return cp < 0xC0 || cp == 0xD7 || cp == 0xF7 || (cp >= 0x2000 && cp <= 0x2BFF) || cp == 0x3000 ||
           cp == 0xFEFF || cp == 0xFFFD;
}

// Lower case of a Cyrillic letter (U+0400 to U+052F), with "ё" and "ѐ" as
// "е". Capitals come before their small letters: in one block of 32 for
// the Russian alphabet, 16 for the letters beside it (Ё, Є, І, Ў ...), and in
// pairs beyond (Ғ, Қ, Ң, Ә, Ө, Ү, Ұ, Һ ...), where U+04C1 to U+04CE pair the
// other way round.
constexpr char32_t LowerCyrillic(char32_t cp) noexcept {
    if (cp >= 0x400 && cp <= 0x40F) cp += 0x50;
    else if (cp >= 0x410 && cp <= 0x42F) cp += 0x20;
    else if (cp == 0x4C0) cp = 0x4CF;
    else if (cp >= 0x4C1 && cp <= 0x4CE) cp += cp % 2;
    else if ((cp >= 0x460 && cp <= 0x481) || (cp >= 0x48A && cp <= 0x4BF) || (cp >= 0x4D0 && cp <= 0x52F))
        cp |= 1;
    return cp == 0x450 || cp == 0x451 ? char32_t{0x435} : cp;
}
static_assert(LowerCyrillic(U'Ё') == U'е' && LowerCyrillic(U'ё') == U'е');
static_assert(LowerCyrillic(U'Я') == U'я' && LowerCyrillic(U'А') == U'а' && LowerCyrillic(U'й') == U'й');
static_assert(LowerCyrillic(U'Қ') == U'қ' && LowerCyrillic(U'Ӂ') == U'ӂ' && LowerCyrillic(U'Ў') == U'ў');

// The Latin letters of а..я (U+0430 to U+044F), as the usual English
// spelling of Russian names has them; ё is folded to е before this.
constexpr std::array<std::string_view, 32> RussianInLatin{
    "a", "b", "v", "g", "d", "e", "zh", "z", "i", "y", "k", "l", "m", "n", "o", "p",
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "", "y", "", "e", "yu", "ya",
};
static_assert(RussianInLatin[U'ж' - U'а'] == "zh" && RussianInLatin[U'я' - U'а'] == "ya");

}  // namespace

std::string TransliterateFolded(std::string_view folded) {
    std::string out;
    out.reserve(folded.size());
    for (std::size_t i = 0; i < folded.size();) {
        const Decoded d = Decode(folded, i);
        if (d.valid && d.codePoint >= U'а' && d.codePoint <= U'я') {
            out += RussianInLatin[d.codePoint - U'а'];
        } else {
            out.append(folded.substr(i, d.length));
        }
        i += d.length;
    }
    return out;
}

std::string FoldForSearch(std::string_view text) {
    // The folded text is never longer than the text: every letter folds to at
    // most as many bytes as it has (a Cyrillic capital to a small letter of
    // two bytes, "ß" to "ss", "ộ" to "o"), and each space between words stands
    // for at least one byte of marks that gave nothing else. So it is written
    // in place, with no check of room on every byte (a third of the time of
    // building the search keys).
    std::string out(text.size(), '\0');
    char* const begin = out.data();
    char* w = begin;
    bool gap = false;  // a separator since the last letter
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const Decoded d = byte < 0x80 ? Decoded{byte, 1, true} : Decode(text, i);
        i += d.length;
        const char32_t cp = d.codePoint;
        if (d.valid && IsDropped(cp)) continue;
        if (!d.valid || IsSeparator(cp)) {
            gap = true;
            continue;
        }
        if (gap && w != begin) *w++ = ' ';
        gap = false;
        if (cp < 0x80) {
            *w++ = static_cast<char>(cp >= U'A' && cp <= U'Z' ? cp + (U'a' - U'A') : cp);
            continue;
        }
        if (cp == 0x259) {  // ə, the Azerbaijani schwa, in the IPA block
            *w++ = 'e';
            continue;
        }
        const std::string_view* table = nullptr;
        char32_t first = 0;
        if (cp >= 0xC0 && cp < 0x250) table = &LatinBase00C0, first = 0xC0;
        else if (cp >= 0x1E00 && cp < 0x1F00) table = &LatinBase1E00, first = 0x1E00;
        if (table != nullptr) {
            const char base = (*table)[cp - first];
            if (base == '*') {
                for (const Ligature& l : LatinLigatures)
                    if (l.codePoint == cp) w = std::copy(l.letters.begin(), l.letters.end(), w);
                continue;
            }
            if (base != '.') {
                *w++ = base;
                continue;
            }
        }
        w = WriteUtf8(w, cp >= 0x400 && cp <= 0x52F ? LowerCyrillic(cp) : cp);
    }
    out.resize(static_cast<std::size_t>(w - begin));
    return out;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = Decode(text, i);
        if (d.valid)
            out.append(text.substr(i, d.length));
        else
            out += "\uFFFD";
        i += d.length;
    }
    return out;
}

}  // namespace korvilen::places
