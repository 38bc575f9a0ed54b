// The generated list behind places.h: the places and their former names.
// place_list.cpp is written by tools/places/generate_places.py.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "places/places.h"

namespace korvilen::places::detail {

struct FormerName {
    std::uint16_t place;    // position in PlaceList()
    std::string_view name;  // "Куйбышев", "Kuybyshev"
};

// Largest first.
std::span<const Place> PlaceList() noexcept;
// Ordered by place.
std::span<const FormerName> FormerNameList() noexcept;

}  // namespace korvilen::places::detail
