// The search behind places.h over any list of places: the program builds
// one over the packaged list at its first search; the benchmark builds them
// afresh to measure what that first search costs.
#pragma once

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

    // SearchPlaces and PlacesNamed over these places.
    std::vector<const Place*> Search(std::string_view query, std::size_t limit) const;
    std::vector<const Place*> Named(std::string_view name) const;

    struct Key {
        std::string name;                 // the Russian name, folded
        std::string latin;                // the Latin name, folded
        std::vector<std::string> former;  // former names, folded
        std::string words;                // all of them: the words a query word may begin
        std::string area;                 // region and country, folded
    };

private:
    std::span<const Place> places_;
    std::vector<Key> keys_;
};

}  // namespace korvilen::places::detail
