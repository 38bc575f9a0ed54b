#include "readings/detailed_chart.h"

#include "chart/pillars.h"
#include "chart/solar_month.h"
#include "readings/personal_element.h"

namespace korvilen {
namespace {

// The branch in which each stem 1..10 is born (长生): 甲 in 亥, 乙 in 午,
// 丙 and 戊 in 寅, 丁 and 己 in 酉, 庚 in 巳, 辛 in 子, 壬 in 申, 癸 in 卯.
constexpr std::array<int, 10> BirthBranch{12, 7, 3, 10, 3, 10, 6, 1, 9, 4};

}  // namespace

std::optional<TenGod> TenGodOf(long dayGan, long gan) noexcept {
    const auto self = ElementOfGan(dayGan);
    const auto other = ElementOfGan(gan);
    if (!self || !other) return std::nullopt;
    // The pair, in the order of TenGod, by the other stem's element.
    int pair = 4;  // it produces the day stem
    if (*other == *self)
        pair = 0;
    else if (*other == Produces(*self))
        pair = 1;
    else if (*other == Overcomes(*self))
        pair = 2;
    else if (*other == OvercomeBy(*self))
        pair = 3;
    const bool samePolarity = PolarityOf(dayGan) == PolarityOf(gan);
    return static_cast<TenGod>(2 * pair + (samePolarity ? 0 : 1));
}

std::optional<LifeStage> LifeStageOf(long dayGan, long zhi) noexcept {
    if (dayGan < 1 || dayGan > 10 || zhi < 1 || zhi > 12) return std::nullopt;
    const int born = BirthBranch[static_cast<std::size_t>(dayGan - 1)];
    const long steps = PolarityOf(dayGan) == Polarity::Yang ? zhi - born : born - zhi;  // (-12, 12)
    return static_cast<LifeStage>(Wrap(steps + 1, 12) - 1);
}

std::optional<DetailedChart> DescribeDetailed(const ChartState& s) noexcept {
    const int dayGan = DayGan(s);
    // Indexed by PillarPlace: hour, day, month, year.
    const std::array<Pillar, 4> pillars{{
        {HourGan(s), static_cast<int>(s.HourZhi)},
        {dayGan, DayZhi(s)},
        {MonthGan(s), SolarMonth(s)},
        {static_cast<int>(s.YearGan), static_cast<int>(s.YearZhi)},
    }};
    DetailedChart chart{};
    for (std::size_t i = 0; i < pillars.size(); ++i) {
        const auto [gan, zhi] = pillars[i];
        const auto god = TenGodOf(dayGan, gan);
        const auto stage = LifeStageOf(dayGan, zhi);
        const auto nayin = NayinOf(gan, zhi);
        if (!god || !stage || !nayin) return std::nullopt;
        PillarDetail& d = chart.pillars[i];
        d.gan = gan;
        d.zhi = zhi;
        if (static_cast<PillarPlace>(i) != PillarPlace::Day) d.stemGod = god;
        const std::span<const int> hidden = HiddenStems(zhi);
        for (std::size_t k = 0; k < hidden.size(); ++k) d.hidden[k] = {hidden[k], *TenGodOf(dayGan, hidden[k])};
        d.hiddenCount = static_cast<int>(hidden.size());
        d.stage = *stage;
        d.nayin = *nayin;
    }
    chart.luckStart = LuckStartInDays(s);
    return chart;
}

}  // namespace korvilen
