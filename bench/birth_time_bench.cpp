// How long one birth given by clock time takes to convert, once its zone is
// loaded: the zone's reading, the solar times, the period and its notes
// (Convert), and the steps' text the window and korvilen-chart show.
// The goal: under 5 µs a conversion.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "birth_time/birth_time.h"

namespace {

using namespace std::chrono;
using korvilen::birth_time::BirthTimeEntry;

// Births spread over the years and the day in a few zones, so that the zone
// lookups do not always hit the same transition.
const std::vector<BirthTimeEntry>& Entries() {
    static const std::vector<BirthTimeEntry> entries = [] {
        const struct {
            const char* zone;
            double longitude;
        } zones[] = {{"Europe/Moscow", 37.62}, {"Asia/Novosibirsk", 82.93}, {"Europe/Kyiv", 30.52},
                     {"Asia/Shanghai", 121.47}, {"Asia/Tashkent", 69.24}};
        std::vector<BirthTimeEntry> v;
        std::uint32_t x = 1924;
        while (v.size() < 1024) {
            x = x * 1103515245u + 12345u;
            BirthTimeEntry e;
            e.date = year_month_day{sys_days{year{1925} / 1 / 1} + days{(x >> 8) % 30000}};
            e.clock = minutes{(x >> 4) % 1440};
            e.zone = zones[(x >> 20) % 5].zone;
            e.longitude = zones[(x >> 20) % 5].longitude;
            try {
                korvilen::birth_time::Convert(e);  // loads the zone; skipped clock times are left out
                v.push_back(e);
            } catch (const korvilen::birth_time::BirthTimeError&) {
            }
        }
        return v;
    }();
    return entries;
}

void BM_Convert(benchmark::State& state) {
    const auto& entries = Entries();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(korvilen::birth_time::Convert(entries[i]));
        i = (i + 1) % entries.size();
    }
}
BENCHMARK(BM_Convert);

void BM_ConvertAndSteps(benchmark::State& state) {
    const auto& entries = Entries();
    std::size_t i = 0;
    std::string text;
    for (auto _ : state) {
        text.clear();
        korvilen::birth_time::AppendStepsText(text, korvilen::birth_time::Convert(entries[i]));
        benchmark::DoNotOptimize(text.data());
        i = (i + 1) % entries.size();
    }
}
BENCHMARK(BM_ConvertAndSteps);

}  // namespace

BENCHMARK_MAIN();
