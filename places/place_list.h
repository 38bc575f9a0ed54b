// The generated list behind places.h: the places and their former names.
// place_data.cpp (written by tools/places/generate_places.py) holds them as
// text; place_list.cpp reads it once, at the first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "places/places.h"

namespace korvilen::places::detail {

struct FormerName {
    std::uint32_t place;    // position in PlaceList()
    std::string_view name;  // "Куйбышев", "Kuybyshev"
};

// Largest first.
std::span<const Place> PlaceList() noexcept;
// Ordered by place.
std::span<const FormerName> FormerNameList() noexcept;

// The generated text, in pieces of whole lines, and how many lines of places
// it has.
std::span<const std::string_view> PlaceData() noexcept;
std::size_t PlaceDataLines() noexcept;

// The places of a text of that form (its pieces one after another), with their former names; a line that
// does not read as a place (a field missing or too many, a number that is
// not one, coordinates off the globe, no name, country or zone) is left out.
struct ReadPlaces {
    std::vector<Place> places;
    std::vector<FormerName> former;
};
ReadPlaces ReadPlaceData(std::span<const std::string_view> pieces);

}  // namespace korvilen::places::detail
