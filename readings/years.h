// The chart in time: the eight luck pillars in dates, and the pillar of any
// year 1924..2100 with its ten god, its hidden stems and what it does to the
// chart and to the luck pillar in force.
//
// ChartState -> DescribeYears (once per calculation: the chart's pillars,
// its own relations, the luck pillars in dates) -> ReadYear (per year shown)
//
// Luck pillar k begins at the birth date plus the luck start counted in days
// (years and months) plus 10·(k − 1) years, added as calendar years and
// months; it ends where pillar k + 1 begins (the eighth where a ninth would).
// Before the first begins and after the eighth ends none is in force.
#pragma once

#include "chart/catalogue.h"
#include "chart/chart_state.h"
#include "readings/detailed_chart.h"
#include "readings/luck_start.h"
#include "readings/relations.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>

namespace korvilen {

inline constexpr int FirstReadingYear = 1924;
inline constexpr int LastReadingYear = 2100;
inline constexpr int LuckPillarCount = 8;

// The start of spring, on which the year of a year pillar begins: from the
// program's solar year table for 1924..2007, about 4 February in other years.
struct YearStart {
    std::chrono::year_month_day day;
    bool exact;  // from the table; else only about that day
};
YearStart SolarYearStart(int year) noexcept;

// A date plus calendar years and months; a day the month does not have (31
// April, 29 February in a common year) becomes the month's last day.
std::chrono::year_month_day AddYearsMonths(std::chrono::year_month_day d, int years, int months) noexcept;

struct DatedLuckPillar {
    int index;  // 1..8
    Pillar pillar;
    int ageYears;  // the age at which it begins: years and months
    int ageMonths;
    std::chrono::year_month_day from;  // the day it begins
    std::chrono::year_month_day to;    // the day the next one begins
    TenGod stemGod;
    RelationList relations;  // with the chart's four pillars
};

struct ChartYears {
    std::array<Pillar, 4> pillars;  // indexed by RelationPlace: year, month, day, hour
    std::chrono::year_month_day birth;
    LuckStart luckStart;
    std::array<DatedLuckPillar, LuckPillarCount> luck;
    RelationList relations;  // the chart's own

    int DayGan() const noexcept { return pillars[static_cast<std::size_t>(RelationPlace::Day)].gan; }
};

// The chart's years from a calculated state; empty when the state has no
// chart (a pillar out of its range, the luck pillars without a direction).
std::optional<ChartYears> DescribeYears(const ChartState& s);

// The luck pillar (1..8) in force on a day; 0 for none.
int LuckPillarOn(const ChartYears& c, std::chrono::sys_days d) noexcept;

struct YearReading {
    int year;
    Pillar pillar;
    YearStart start;
    TenGod stemGod;  // of the year stem against the day stem
    std::array<HiddenStem, 3> hidden;
    int hiddenCount;
    int luck;      // the luck pillar in force on the year's first day, 0 for none
    int nextLuck;  // the luck pillar that begins later within the year, 0 for none
    // With the chart's year, month, day and hour pillars, then with the luck
    // pillar of the first day and the one that begins within the year.
    RelationList relations;

    std::span<const HiddenStem> Hidden() const noexcept {
        return {hidden.data(), static_cast<std::size_t>(hiddenCount)};
    }
};

// Years first..last, both within FirstReadingYear..LastReadingYear.
struct YearRange {
    int first;
    int last;
    bool operator==(const YearRange&) const = default;
};

// The year FirstReadingYear..LastReadingYear whose span (from its start of
// spring to the next) holds a day; empty outside them.
std::optional<int> YearOn(std::chrono::sys_days d) noexcept;

// A year FirstReadingYear..LastReadingYear for the chart; empty outside.
std::optional<YearReading> ReadYear(const ChartYears& c, int year);

// "Бин-У": the names of the pillar's stem and branch.
void AppendPillarName(std::string& out, Pillar p);
// "4 февраля", "около 4 февраля": a year's start as the years page shows it.
void AppendYearStart(std::string& out, const YearStart& start);

}  // namespace korvilen
