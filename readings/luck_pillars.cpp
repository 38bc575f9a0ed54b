/*
 * Derives the six ten-year luck pillars of a chart and writes them to the view. LuckDirection
 * fixes the run from sex and year-stem polarity. LuckStem and LuckBranch step from the month
 * pillar. StartAge gives the first pillar's age, and each later pillar starts ten years on.
 */
#include "readings/luck_pillars.h"

#include "chart/catalogue.h"
#include "chart/pillars.h"
#include "chart/solar_month.h"

#include <array>

namespace korvilen {

std::optional<Direction> LuckDirection(long sex, long yearGan) noexcept {
    if (yearGan < 1 || yearGan > 10) return std::nullopt;
    const bool yang = PolarityOf(yearGan) == Polarity::Yang;
    if (sex == 1) return yang ? Direction::Forward : Direction::Backward;
    if (sex == 2) return yang ? Direction::Backward : Direction::Forward;
    return std::nullopt;
}

int LuckStem(Direction d, int monthGan, int n) noexcept {
    // Backward subtracts n, and Wrap folds the result back into the stem range: stem 9 stepped
    // forward three is 12 before folding.
    return Wrap(d == Direction::Forward ? monthGan + n : monthGan - n, 10);
}

int LuckBranch(Direction d, int monthZhi, int n) noexcept {
    return Wrap(d == Direction::Forward ? monthZhi + n : monthZhi - n, 12);
}

std::optional<int> TableGan(const ChartState& s, int n) noexcept {
    const auto d = LuckDirection(s.Sex, s.YearGan);
    if (!d) return std::nullopt;
    return LuckStem(*d, MonthGan(s), n);
}

std::optional<int> TableZhi(const ChartState& s, int n) noexcept {
    const auto d = LuckDirection(s.Sex, s.YearGan);
    if (!d) return std::nullopt;
    // The solar month number stands as the month pillar's branch.
    return LuckBranch(*d, SolarMonth(s), n);
}

std::optional<int> StartAge(std::optional<Direction> d, int dayOfBirth) noexcept {
    // From day 8 on, forward is (37 - day) / 3, so day 10 gives 9, and backward is (day - 6) / 3,
    // so day 8 gives 0. Earlier days give 1 even when there is no direction.
    if (dayOfBirth < 8) return 1;
    if (!d) return std::nullopt;
    return *d == Direction::Forward ? (37 - dayOfBirth) / 3 : (dayOfBirth - 6) / 3;
}

std::optional<int> StartAge(const ChartState& s) noexcept {
    const auto day = static_cast<int>(static_cast<unsigned>(DecodeDate(s.BirthDate).day()));
    return StartAge(LuckDirection(s.Sex, s.YearGan), day);
}

void PrintTable(const ChartState& s, ChartView& v) {
    const StepScope step(v, DisplayStep::Table);
    // TableGan and TableZhi for n = 1..6, from one month pillar.
    if (const auto d = LuckDirection(s.Sex, s.YearGan)) {
        const int monthGan = MonthGan(s);
        const int monthZhi = SolarMonth(s);
        for (int n = 1; n <= 6; ++n)
            v.SetText(LuckStemLabels[static_cast<std::size_t>(n - 1)], Gan(LuckStem(*d, monthGan, n))->label);
        for (int n = 1; n <= 6; ++n)
            v.SetText(LuckBranchLabels[static_cast<std::size_t>(n - 1)], Zhi(LuckBranch(*d, monthZhi, n))->label);
    }
    // A start of 3 gives ages 3, 13 and so on up to 53; the ages are written even when no
    // direction filled the stems and branches.
    const auto start = StartAge(s);
    if (!start) return;
    for (int n = 1; n <= 6; ++n) {
        TextBuffer t;
        t << static_cast<unsigned>(*start + 10 * (n - 1));
        v.SetText(LuckAgeLabels[static_cast<std::size_t>(n - 1)], t.view());
    }
}

}  // namespace korvilen
