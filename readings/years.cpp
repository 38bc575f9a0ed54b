/*
 * Turns a calculated chart state into dated luck pillars and readings of single years.
 * DescribeYears builds a ChartYears once. ReadYear then reads any year against it, bounding the
 * year between two starts of spring from SolarYearStart and asking LuckPillarOn which luck pillar
 * is in force. YearOn maps a calendar day back to the year that holds it, and the two Append
 * functions write the Russian text the years page shows.
 */
#include "readings/years.h"

#include "chart/pillars.h"
#include "chart/solar_month.h"
#include "chart/year_tables.h"
#include "readings/luck_pillars.h"

namespace korvilen {

using namespace std::chrono;

// A table year gives its exact day, flagged exact; any other year gets 4 February with exact
// false, so the text can mark it as approximate.
YearStart SolarYearStart(int y) noexcept {
    if (y >= FirstTableYear && y <= LastTableYear) {
        const YearRow& row = SolarYearTable[static_cast<std::size_t>(y - 1900 - FirstYearIndex)];
        return {year_month_day{row.first}, true};
    }
    // Outside the table the start of spring falls on 3, 4 or 5 February.
    return {year{y} / February / 4, false};
}

// Years and months are added as calendar fields and the day is clamped afterwards. For example, 29
// February 2000 plus one year is 29 February 2001, which is invalid, so the result becomes 28
// February 2001.
year_month_day AddYearsMonths(year_month_day d, int y, int m) noexcept {
    const year_month_day r = d + years{y} + months{m};
    return r.ok() ? r : year_month_day{r.year() / r.month() / last};
}

std::optional<ChartYears> DescribeYears(const ChartState& s) {
    const auto direction = LuckDirection(s.Sex, s.YearGan);
    const auto start = LuckStartInDays(s);
    // Without a luck direction or a luck start no pillar can be dated, so the whole chart is
    // refused.
    if (!direction || !start) return std::nullopt;
    const int monthGan = MonthGan(s);
    const int monthZhi = SolarMonth(s);
    // Indexed by RelationPlace: year, month, day, hour.
    const std::array<Pillar, 4> pillars{{
        {static_cast<int>(s.YearGan), static_cast<int>(s.YearZhi)},
        {monthGan, monthZhi},
        {DayGan(s), DayZhi(s)},
        {HourGan(s), static_cast<int>(s.HourZhi)},
    }};
    for (const Pillar& p : pillars)
        if (!Gan(p.gan) || !Zhi(p.zhi)) return std::nullopt;

    ChartYears c{};
    c.pillars = pillars;
    c.birth = DecodeDate(s.BirthDate);
    c.luckStart = *start;
    c.relations = ChartRelations(pillars);
    std::array<PlacedPillar, 4> chart{};
    for (std::size_t i = 0; i < pillars.size(); ++i) chart[i] = {static_cast<RelationPlace>(i), pillars[i]};
    for (int k = 1; k <= LuckPillarCount; ++k) {
        DatedLuckPillar& l = c.luck[static_cast<std::size_t>(k - 1)];
        l.index = k;
        l.pillar = {LuckStem(*direction, monthGan, k), LuckBranch(*direction, monthZhi, k)};
        // Example: a luck start of 3 years 5 months puts pillar 1 at age 3y5m, pillar 2 at 13y5m
        // and pillar 8 at 73y5m.
        l.ageYears = start->years + 10 * (k - 1);
        l.ageMonths = start->months;
        // Each from the birth date, so that a month end cut short once (29
        // February) does not carry on into the later pillars.
        l.from = AddYearsMonths(c.birth, l.ageYears, l.ageMonths);
        // The end is computed exactly as the next pillar's start is, so consecutive pillars meet
        // with no gap or overlap under LuckPillarOn's half-open test.
        l.to = AddYearsMonths(c.birth, l.ageYears + 10, l.ageMonths);
        l.stemGod = *TenGodOf(c.DayGan(), l.pillar.gan);
        l.relations = RelationsWith(l.pillar, chart);
    }
    return c;
}

int LuckPillarOn(const ChartYears& c, sys_days d) noexcept {
    for (const DatedLuckPillar& l : c.luck)
        if (sys_days{l.from} <= d && d < sys_days{l.to}) return l.index;
    return 0;
}

std::optional<int> YearOn(sys_days d) noexcept {
    const int y = static_cast<int>(year_month_day{d}.year());
    // A day before the start of spring of its calendar year belongs to the previous year: 1
    // February 2024 falls in year 2023.
    const int begun = d < sys_days{SolarYearStart(y).day} ? y - 1 : y;
    // The range is checked on the year begun, so early-1924 days that belong to 1923 are refused.
    if (begun < FirstReadingYear || begun > LastReadingYear) return std::nullopt;
    return begun;
}

std::optional<YearReading> ReadYear(const ChartYears& c, int y) {
    if (y < FirstReadingYear || y > LastReadingYear) return std::nullopt;
    YearReading r{};
    r.year = y;
    r.pillar = YearPillar(y);
    r.start = SolarYearStart(y);
    r.stemGod = *TenGodOf(c.DayGan(), r.pillar.gan);
    const std::span<const int> hidden = HiddenStems(r.pillar.zhi);
    for (std::size_t k = 0; k < hidden.size(); ++k) r.hidden[k] = {hidden[k], *TenGodOf(c.DayGan(), hidden[k])};
    r.hiddenCount = static_cast<int>(hidden.size());

    const sys_days first{r.start.day};
    const sys_days next{SolarYearStart(y + 1).day};
    r.luck = LuckPillarOn(c, first);
    for (const DatedLuckPillar& l : c.luck)
        if (first < sys_days{l.from} && sys_days{l.from} < next) r.nextLuck = l.index;

    std::array<PlacedPillar, 6> others{};
    std::size_t count = 0;
    // There are six slots: the four chart pillars always, then the current and next luck pillars
    // when present. Only the filled count is passed on.
    for (std::size_t i = 0; i < c.pillars.size(); ++i) others[count++] = {static_cast<RelationPlace>(i), c.pillars[i]};
    if (r.luck > 0) others[count++] = {RelationPlace::Luck, c.luck[static_cast<std::size_t>(r.luck - 1)].pillar};
    if (r.nextLuck > 0)
        others[count++] = {RelationPlace::NextLuck, c.luck[static_cast<std::size_t>(r.nextLuck - 1)].pillar};
    r.relations = RelationsWith(r.pillar, std::span<const PlacedPillar>(others.data(), count));
    return r;
}

void AppendPillarName(std::string& out, Pillar p) {
    // Stems and branches are numbered from 1, hence the minus one into the tables.
    out += NameOf(GanTable[static_cast<std::size_t>(p.gan - 1)].label);
    out += '-';
    out += NameOf(ZhiTable[static_cast<std::size_t>(p.zhi - 1)].label);
}

void AppendYearStart(std::string& out, const YearStart& start) {
    if (!start.exact) out += "около ";
    out += std::to_string(static_cast<unsigned>(start.day.day()));
    out += ' ';
    out += MonthGenitiveTable[static_cast<unsigned>(start.day.month()) - 1];
}

}  // namespace korvilen
