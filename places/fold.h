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

}  // namespace korvilen::places
