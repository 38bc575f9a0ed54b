/*
 * Reads the generated tab-separated place text into a list of places and a list of former names,
 * line by line, and skips any line that does not read as a place. A function-local static fills
 * that list on the first call, and PlaceList and FormerNameList return spans into it from then on.
 * Each former name records the position its place will take, so former names come out ordered by
 * place.
 */
#include "places/place_list.h"

#include <array>
#include <charconv>
#include <cmath>

namespace korvilen::places::detail {
namespace {

// The fields of `line` between `separator`s, empty ones included; one more
// than `out` holds means too many.
std::size_t Split(std::string_view line, char separator, std::span<std::string_view> out) noexcept {
    std::size_t count = 0;
    for (;;) {
        // The output is full but the line goes on, so this returns one more than the slots. For
        // example, nine slots and a ten-field line give 10. A trailing separator yields an empty
        // last field.
        if (count == out.size()) return count + 1;
        const std::size_t end = line.find(separator);
        out[count++] = line.substr(0, end);
        if (end == std::string_view::npos) return count;
        line.remove_prefix(end + 1);
    }
}

template <typename Number>
bool Parse(std::string_view text, Number& value) noexcept {
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole field must be consumed, so "12x" or an empty field fails.
    return error == std::errc{} && stop == end;
}

}  // namespace

ReadPlaces ReadPlaceData(std::span<const std::string_view> pieces) {
    ReadPlaces list;
    list.places.reserve(PlaceDataLines());
    std::array<std::string_view, 9> field;
    std::array<std::string_view, 16> former;
    for (std::string_view text : pieces) {
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            const std::string_view line = text.substr(0, end);
            // A last line with no newline still counts as a line.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            const std::size_t count = Split(line, '\t', field);
            // Eight fixed fields, plus an optional ninth holding former names.
            if (count < 8 || count > 9) continue;
            Place p{field[0], field[1], field[2], field[3], 0, 0, field[6], 0};
            if (p.name.empty() || p.country.empty() || p.latinName.empty() || p.zone.empty() ||
                !Parse(field[4], p.latitude) || !Parse(field[5], p.longitude) || !Parse(field[7], p.population) ||
                std::fabs(p.latitude) > 90 || std::fabs(p.longitude) > 180)
                continue;
            if (count == 9) {
                const std::size_t names = Split(field[8], ';', former);
                // More than 16 former names drops the whole line, place included.
                if (names > former.size()) continue;
                for (std::size_t k = 0; k < names; ++k)
                    if (!former[k].empty())
                        list.former.push_back({static_cast<std::uint32_t>(list.places.size()), former[k]});
            }
            list.places.push_back(p);
        }
    }
    return list;
}

namespace {

// Read once, at the first use (about a millisecond, BM_ReadPlaceData): text
// needs no table of pointers that the loader would relocate at every start.
const ReadPlaces& TheList() {
    // Filled once, on the first call; later calls return the same object.
    static const ReadPlaces list = ReadPlaceData(PlaceData());
    return list;
}

}  // namespace

std::span<const Place> PlaceList() noexcept { return TheList().places; }

std::span<const FormerName> FormerNameList() noexcept { return TheList().former; }

}  // namespace korvilen::places::detail
