// How long one chart takes: its four pillars, and the whole calculation with
// every text through a collecting view (and, for the batch, its JSON line).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calculation/calculation.h"
#include "cli/chart_cli.h"

namespace {

using korvilen::ChartInput;

// A fixed spread of valid inputs over the whole range, so the year and month
// lookups do not always hit the same row.
const std::vector<ChartInput>& Inputs() {
    static const std::vector<ChartInput> inputs = [] {
        std::vector<ChartInput> v;
        std::uint32_t x = 12345;
        while (v.size() < 4096) {
            x = x * 1103515245u + 12345u;  // a plain LCG is random enough here
            const unsigned year = 1924 + (x >> 8) % 84;
            const unsigned month = 1 + (x >> 16) % 12;
            const unsigned day = 1 + (x >> 4) % 31;
            using namespace std::chrono;
            if (!year_month_day{std::chrono::year(static_cast<int>(year)), std::chrono::month(month),
                                std::chrono::day(day)}
                     .ok())
                continue;
            v.push_back({day, month, year, 1 + (x >> 20) % 12, 1 + static_cast<int>((x >> 24) % 2)});
        }
        return v;
    }();
    return inputs;
}

// From the five inputs to the eight characters: date, year lookups, and the
// year, month, day and hour pillars.
void BM_FourPillars(benchmark::State& st) {
    const auto& inputs = Inputs();
    std::size_t i = 0;
    for (auto _ : st) {
        const ChartInput& in = inputs[i++ & 4095];
        korvilen::ChartState s;
        korvilen::SetInputs(s, in.day, in.month, in.year, in.hour, in.sex);
        korvilen::LookupYears(s);
        const korvilen::Pillar year = korvilen::YearPillar(1900 + static_cast<int>(s.SolarYear));
        benchmark::DoNotOptimize(year);
        benchmark::DoNotOptimize(korvilen::MonthGan(s));
        benchmark::DoNotOptimize(korvilen::SolarMonth(s));
        benchmark::DoNotOptimize(korvilen::DayGan(s));
        benchmark::DoNotOptimize(korvilen::DayZhi(s));
        benchmark::DoNotOptimize(korvilen::HourGan(s));
    }
}
BENCHMARK(BM_FourPillars);

// The pillar routines alone, on a state whose date and years are already set.
void BM_PillarRoutines(benchmark::State& st) {
    const auto& inputs = Inputs();
    std::vector<korvilen::ChartState> states(inputs.size());
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        const ChartInput& in = inputs[k];
        korvilen::SetInputs(states[k], in.day, in.month, in.year, in.hour, in.sex);
        korvilen::LookupYears(states[k]);
    }
    std::size_t i = 0;
    for (auto _ : st) {
        const korvilen::ChartState& s = states[i++ & 4095];
        const korvilen::Pillar year = korvilen::YearPillar(1900 + static_cast<int>(s.SolarYear));
        benchmark::DoNotOptimize(year);
        benchmark::DoNotOptimize(korvilen::MonthGan(s));
        benchmark::DoNotOptimize(korvilen::SolarMonth(s));
        benchmark::DoNotOptimize(korvilen::DayGan(s));
        benchmark::DoNotOptimize(korvilen::DayZhi(s));
        benchmark::DoNotOptimize(korvilen::HourGan(s));
    }
}
BENCHMARK(BM_PillarRoutines);

// The whole calculation: every display step with its texts, colours and
// picture names, collected into the 54 widget slots.
void BM_FullChart(benchmark::State& st) {
    const auto& inputs = Inputs();
    korvilen::CollectingView view;
    std::size_t i = 0;
    for (auto _ : st) {
        const bool ok = korvilen::Calculate(inputs[i++ & 4095], view);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(view[korvilen::WidgetId::Image_Hzhi].text.data());
    }
}
BENCHMARK(BM_FullChart);

// One batch line's work apart from reading: the chart and its JSON line.
void BM_FullChartJson(benchmark::State& st) {
    const auto& inputs = Inputs();
    korvilen::CollectingView view;
    std::string out;
    std::size_t i = 0;
    std::size_t bytes = 0;
    for (auto _ : st) {
        const ChartInput& in = inputs[i++ & 4095];
        out.clear();
        korvilen::Calculate(in, view);
        korvilen::cli::AppendChartJson(out, in, view);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_FullChartJson);

// The detailed chart alone (hidden stems, ten gods, stages, nayin, the luck
// start in days) of a calculated state.
void BM_DetailedChart(benchmark::State& st) {
    const auto& inputs = Inputs();
    std::vector<korvilen::ChartState> states(inputs.size());
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        const ChartInput& in = inputs[k];
        korvilen::SetInputs(states[k], in.day, in.month, in.year, in.hour, in.sex);
        korvilen::LookupYears(states[k]);
        const korvilen::Pillar year = korvilen::YearPillar(1900 + static_cast<int>(states[k].SolarYear));
        states[k].YearGan = static_cast<std::uint32_t>(year.gan);
        states[k].YearZhi = static_cast<std::uint32_t>(year.zhi);
    }
    std::size_t i = 0;
    for (auto _ : st) {
        const auto detail = korvilen::DescribeDetailed(states[i++ & 4095]);
        benchmark::DoNotOptimize(detail);
    }
}
BENCHMARK(BM_DetailedChart);

// One line of the batch with --extended apart from reading: the chart, its
// JSON line and the detailed chart as its last member.
void BM_FullChartExtendedJson(benchmark::State& st) {
    const auto& inputs = Inputs();
    korvilen::CollectingView view;
    std::optional<korvilen::DetailedChart> detail;
    std::string out;
    std::size_t i = 0;
    std::size_t bytes = 0;
    for (auto _ : st) {
        const ChartInput& in = inputs[i++ & 4095];
        out.clear();
        korvilen::CalculateDetailed(in, view, detail);
        korvilen::cli::AppendChartJson(out, in, view);
        out.pop_back();
        korvilen::cli::AppendExtendedTail(out, detail);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_FullChartExtendedJson);

}  // namespace

BENCHMARK_MAIN();
