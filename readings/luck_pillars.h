// The six ten-year luck pillars: stepping from the month pillar forward or
// backward, by sex and the polarity of the year stem.
#pragma once

#include "chart/chart_state.h"
#include "chart/view.h"

#include <array>
#include <cstdint>
#include <optional>

namespace korvilen {

enum class Direction : std::uint8_t { Forward, Backward };

// The labels of the six luck pillars, pillar 1 first: stem, branch, start age.
inline constexpr std::array<WidgetId, 6> LuckStemLabels{
    WidgetId::Label_Tgan1, WidgetId::Label_Tgan2, WidgetId::Label_Tgan3,
    WidgetId::Label_Tgan4, WidgetId::Label_Tgan5, WidgetId::Label_Tgan6};
inline constexpr std::array<WidgetId, 6> LuckBranchLabels{
    WidgetId::Label_Tzhi1, WidgetId::Label_Tzhi2, WidgetId::Label_Tzhi3,
    WidgetId::Label_Tzhi4, WidgetId::Label_Tzhi5, WidgetId::Label_Tzhi6};
inline constexpr std::array<WidgetId, 6> LuckAgeLabels{
    WidgetId::Label_Age1, WidgetId::Label_Age2, WidgetId::Label_Age3,
    WidgetId::Label_Age4, WidgetId::Label_Age5, WidgetId::Label_Age6};

// Forward for a man of a yang year and a woman of a yin year; none for a sex
// or year stem outside their ranges.
std::optional<Direction> LuckDirection(long sex, long yearGan) noexcept;

// Luck pillar n (1..6) from the month pillar's stem (1..10) or branch (1..12):
// n steps on in the run's direction.
int LuckStem(Direction d, int monthGan, int n) noexcept;
int LuckBranch(Direction d, int monthZhi, int n) noexcept;

// Stem (1..10) and branch (1..12) of luck pillar n (1..6) of a chart.
std::optional<int> TableGan(const ChartState& s, int n) noexcept;
std::optional<int> TableZhi(const ChartState& s, int n) noexcept;
// The age at which luck pillar 1 begins, 0..9.
std::optional<int> StartAge(const ChartState& s) noexcept;
std::optional<int> StartAge(std::optional<Direction> d, int dayOfBirth) noexcept;

void PrintTable(const ChartState& s, ChartView& v);

}  // namespace korvilen
