// Text compared as a person searching means it: case ignored, and ё the same
// as е (Russian writes ё as е more often than not).
#pragma once

#include <string>
#include <string_view>

namespace korvilen::cards {

// The lower-case form of UTF-8 text, with ё and Ё as е, for comparing and
// searching. Case is folded for the Latin, Greek, Cyrillic and Armenian
// letters (and the full-width Latin ones); other characters, and bytes that
// are not UTF-8, are kept as they are.
std::string FoldForSearch(std::string_view utf8);
// One code point's folded form (the rule FoldForSearch applies).
char32_t FoldCodePoint(char32_t c) noexcept;

}  // namespace korvilen::cards
