// Fuzz target: a place as typed (the dialog's search field, korvilen-chart
// --place): the folding of the text and the search and lookup over the
// packaged list.
//
// Input: the bytes as typed, any of them. Besides the sanitizers' checks:
//   - the folded text is valid UTF-8 with single spaces between words and
//     none at either end, holds no capital Latin or Russian letter and no
//     "ё", and folds to itself;
//   - the search gives at most the limit, places of the list, no place twice;
//   - the lookup gives places of the list in the list's order.
// The search runs over the largest places, the lookup over those and the
// whole list.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "places/fold.h"
#include "places/places.h"
#include "places/search_index.h"

using namespace korvilen::places;

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "place_fuzz: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// A plain check of well-formed UTF-8 (RFC 3629).
bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80                ? 1
                              : c >= 0xC2 && c <= 0xDF ? 2
                              : c >= 0xE0 && c <= 0xEF ? 3
                              : c >= 0xF0 && c <= 0xF4 ? 4
                                                       : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        const auto c1 = static_cast<unsigned char>(s[i + 1 < s.size() ? i + 1 : i]);
        // Overlong forms, surrogates, beyond U+10FFFF.
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) ||
            (c == 0xF4 && c1 >= 0x90))
            return false;
        i += n;
    }
    return true;
}

void CheckFolded(std::string_view input) {
    const std::string folded = FoldForSearch(input);
    if (!IsUtf8(folded)) Fail("folded text is not UTF-8", folded);
    if (!folded.empty() && (folded.front() == ' ' || folded.back() == ' ')) Fail("space at an end", folded);
    if (folded.find("  ") != std::string::npos) Fail("two spaces", folded);
    for (const char c : folded)
        if (c >= 'A' && c <= 'Z') Fail("a Latin capital", folded);
    // А..П are D0 90..D0 9F, Р..Я are D0 A0..D0 AF, Ё is D0 81, ё is D1 91.
    for (std::size_t i = 0; i + 1 < folded.size(); ++i) {
        const auto c = static_cast<unsigned char>(folded[i]);
        const auto n = static_cast<unsigned char>(folded[i + 1]);
        if ((c == 0xD0 && ((n >= 0x90 && n <= 0xAF) || n == 0x81)) || (c == 0xD1 && n == 0x91))
            Fail("a Russian capital or ё", folded);
    }
    if (FoldForSearch(folded) != folded) Fail("folding twice changes it", folded);
}

void CheckInList(const std::vector<const Place*>& found, std::string_view input) {
    const std::span<const Place> all = AllPlaces();
    const std::less<const Place*> before;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (before(found[i], all.data()) || !before(found[i], all.data() + all.size()))
            Fail("a place not of the list", input);
    }
}

// The search scans every place; over the largest 500 (with their former
// names) it runs the same code some ten times as often as over the whole list.
const detail::SearchIndex& Largest() {
    static const std::vector<detail::FormerName> former = [] {
        std::vector<detail::FormerName> v;
        for (const detail::FormerName& f : detail::FormerNameList())
            if (f.place < 500) v.push_back(f);
        return v;
    }();
    static const detail::SearchIndex index(AllPlaces().first(500), former);
    return index;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckFolded(input);

    const std::vector<const Place*> found = Largest().Search(input, 10);
    if (found.size() > 10) Fail("more than the limit", input);
    CheckInList(found, input);
    if (std::set<const Place*>(found.begin(), found.end()).size() != found.size()) Fail("a place twice", input);

    for (const std::vector<const Place*>& named : {Largest().Named(input), PlacesNamed(input)}) {
        CheckInList(named, input);
        for (std::size_t i = 1; i < named.size(); ++i)
            if (!(named[i - 1] < named[i])) Fail("named places out of the list's order", input);
    }
    return 0;
}
