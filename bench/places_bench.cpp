// How fast the place search answers a keystroke (the goal: well inside the
// 16 ms of a frame), over the whole packaged list, and what its first use
// costs: reading the list's text and folding every name once.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "places/places.h"
#include "places/search_index.h"

namespace {

using korvilen::places::detail::FormerNameList;
using korvilen::places::detail::PlaceData;
using korvilen::places::detail::PlaceList;
using korvilen::places::detail::ReadPlaceData;
using korvilen::places::detail::SearchIndex;

// What a user types, letter by letter, in Russian and in Latin letters; a
// search narrowed by region; one that finds nothing and so reads every key.
constexpr std::array<std::string_view, 12> Queries{
    "с", "са", "самара", "s", "sa", "samara", "Нижний Н", "новосиб", "Железногорск, крас", "Куйбышев",
    "qzxq", "Самара, Самарская обл., Россия — 53°12′ с. ш., 50°09′ в. д.",
};

// The first use of the list: its text read into places.
void BM_ReadPlaceData(benchmark::State& st) {
    for (auto _ : st) benchmark::DoNotOptimize(ReadPlaceData(PlaceData()));
}
BENCHMARK(BM_ReadPlaceData)->Unit(benchmark::kMillisecond);

// The first search's cost: the whole list folded into the search keys.
void BM_BuildSearchIndex(benchmark::State& st) {
    for (auto _ : st) {
        const SearchIndex index(PlaceList(), FormerNameList());
        benchmark::DoNotOptimize(&index);
    }
    st.counters["places"] = static_cast<double>(PlaceList().size());
}
BENCHMARK(BM_BuildSearchIndex)->Unit(benchmark::kMillisecond);

// One keystroke: the ten best suggestions, as a completer shows them.
void BM_SearchPlaces(benchmark::State& st) {
    const std::string_view query = Queries[static_cast<std::size_t>(st.range(0))];
    st.SetLabel(std::string(query));
    korvilen::places::SearchPlaces(query, 10);  // the list is folded before timing
    for (auto _ : st) benchmark::DoNotOptimize(korvilen::places::SearchPlaces(query, 10));
}
BENCHMARK(BM_SearchPlaces)->DenseRange(0, Queries.size() - 1)->Unit(benchmark::kMicrosecond);

// korvilen-chart --place: the whole name, narrowed by region.
void BM_PlacesNamed(benchmark::State& st) {
    korvilen::places::PlacesNamed("");
    for (auto _ : st) benchmark::DoNotOptimize(korvilen::places::PlacesNamed("Железногорск, Красноярский край"));
}
BENCHMARK(BM_PlacesNamed)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
