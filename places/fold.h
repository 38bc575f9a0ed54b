// Text folded for matching place names: lower case, Latin letters without
// their accents ("São" as "sao", "Kraków" as "krakow"), "ё" as "е",
// apostrophes dropped ("Oktyabr'skiy" as "oktyabrskiy"), and every other
// mark (spaces, hyphens, dots, commas, brackets, bytes that are not UTF-8)
// a single space between words. Letters of other scripts stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace korvilen::places {

std::string FoldForSearch(std::string_view text);

// A folded Russian text in Latin letters as one would type it without a
// Cyrillic keyboard: "екатеринбург" as "ekaterinburg", "харьков" as
// "kharkov", "нижний" as "nizhniy"; ъ and ь are dropped, other characters
// stay as they are.
std::string TransliterateFolded(std::string_view folded);

// `text` with every byte that begins no well-formed UTF-8 sequence replaced by
// U+FFFD, so that a name typed by someone else can be quoted in a message
// that goes out as JSON.
std::string ReplaceInvalidUtf8(std::string_view text);

}  // namespace korvilen::places
