// The search behind places.h over any list of places: the program builds
// one over the packaged list at its first search; the benchmark builds them
// afresh to measure what that first search costs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "places/place_list.h"
#include "places/places.h"

namespace korvilen::places::detail {

class SearchIndex {
public:
    SearchIndex(std::span<const Place> places, std::span<const FormerName> former);
    // The lookup table points into the keys.
    SearchIndex(const SearchIndex&) = delete;
    SearchIndex& operator=(const SearchIndex&) = delete;

    // SearchPlaces and PlacesNamed over these places.
    std::vector<const Place*> Search(std::string_view query, std::size_t limit) const;
    std::vector<const Place*> Named(std::string_view name) const;

    struct Key {
        std::string name;                 // the Russian name, folded
        std::string latin;                // the Latin name, folded
        std::string spelled;              // the Russian name in Latin letters ("kharkov")
        std::vector<std::string> former;  // former names, folded
        std::string words;                // all of them: the words a query word may begin
        std::string area;                 // region and country, folded
    };

private:
    // A whole name (folded) and the place it names, sorted by the name's hash,
    // then place: the lookup of a whole name reads only the places of that
    // hash, and sorting numbers costs a fraction of sorting the names.
    struct Name {
        std::size_t hash;
        std::uint32_t place;
        bool former;
        std::string_view name;
    };

    std::span<const Place> places_;
    std::vector<Key> keys_;
    std::vector<Name> names_;
};

}  // namespace korvilen::places::detail
