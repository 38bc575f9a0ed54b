// The chart in time: calendar years and months added to a date, the start of
// each year, and two known charts with every luck pillar's dates and the years
// 2020-2030 worked out by hand from the rules.
#include "recording_view.h"

#include "calculation/collecting_view.h"
#include "readings/years.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace korvilen {
namespace {

using namespace std::chrono;

// Formats a date as YYYY-MM-DD, e.g. 1983-09-15, so that failures print readable dates and luck
// rows compare as plain strings.
std::string Iso(year_month_day d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return buf;
}

// gan and zhi are 1-based, so gan 1 reads GanTable[0].
std::string Glyphs(Pillar p) {
    return std::string(GanTable[p.gan - 1].glyph) + std::string(ZhiTable[p.zhi - 1].glyph);
}

// Names a ten god by its hanzi, the form the expected rows use, e.g. 食神.
std::string GodOf(TenGod g) { return std::string(Describe(g).hanzi); }

// "clash:year:寅申", "trio:year+day:申子辰": a relation of one pillar with
// others (the others named), or among a chart's pillars (all of them named).
std::vector<std::string> Compact(const RelationList& list, bool chart) {
    std::vector<std::string> out;
    for (const Relation& r : list) {
        std::string s(Describe(r.kind).key);
        s += ':';
        // A chart relation names all r.size places. A single pillar's relation leaves out the last
        // of its places, so only the pillars it meets are named.
        const std::size_t places = chart ? r.size : r.size - 1u;
        for (std::size_t i = 0; i < places; ++i) {
            if (i > 0) s += '+';
            s += Describe(r.places[i]).key;
        }
        s += ':';
        // The relation's characters follow the second colon, e.g. 申子辰 for a full trio.
        AppendRelationChars(s, r);
        out.push_back(s);
    }
    return out;
}

// The day of the month is kept, and where the target month lacks it the month's last day is taken.
// For example, 29 February 1980 plus 10 years gives 28 February 1990, and 31 October 1983 plus 4
// months gives 29 February 1984.
TEST(Calendar, YearsAndMonthsAreAddedAsCalendarYearsAndMonths) {
    struct Case {
        year_month_day from;
        int years, months;
        year_month_day expected;
    };
    const Case cases[] = {
        {1980y / 5 / 15, 3, 4, 1983y / 9 / 15},
        {1980y / 2 / 29, 9, 8, 1989y / 10 / 29},   // the 29th exists in October
        {1980y / 2 / 29, 10, 0, 1990y / 2 / 28},   // but not in February 1990
        {1984y / 2 / 29, 16, 0, 2000y / 2 / 29},
        {1983y / 10 / 31, 0, 4, 1984y / 2 / 29},
        {1990y / 8 / 31, 1, 1, 1991y / 9 / 30},
        {2007y / 12 / 31, 80, 8, 2088y / 8 / 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddYearsMonths(c.from, c.years, c.months), c.expected) << Iso(c.from) << " + " << c.years << "y"
                                                                          << c.months << "m";
}

TEST(YearStarts, FromTheSolarYearTableAndAbout4FebruaryBeyondIt) {
    for (int y = 1924; y <= 2007; ++y) {
        // Within 1924..2007 every start comes from the table and is exact. LookupYear numbers
        // years from 1900, so the start of 1980 gives 80 and the day before it gives 79.
        const YearStart s = SolarYearStart(y);
        ASSERT_TRUE(s.exact) << y;
        // The day the solar year begins, the day before still the last one's.
        EXPECT_EQ(LookupYear(SolarYearTable, sys_days{s.day}), y - 1900) << y;
        EXPECT_EQ(LookupYear(SolarYearTable, sys_days{s.day} - days{1}), y - 1901) << y;
    }
    EXPECT_EQ(SolarYearStart(1924).day, 1924y / 2 / 5);
    EXPECT_EQ(SolarYearStart(2007).day, 2007y / 2 / 4);
    // Past the table every start is the approximate 4 February, inexact, whatever the year.
    for (const int y : {2008, 2026, 2100, 2101}) {
        EXPECT_FALSE(SolarYearStart(y).exact) << y;
        EXPECT_EQ(SolarYearStart(y).day, year{y} / 2 / 4);
    }
    // The year a day lies in begins at the start of spring.
    EXPECT_EQ(YearOn(sys_days{1980y / 2 / 4}), 1979);
    EXPECT_EQ(YearOn(sys_days{1980y / 2 / 5}), 1980);
    EXPECT_EQ(YearOn(sys_days{2026y / 2 / 3}), 2025);
    EXPECT_EQ(YearOn(sys_days{2026y / 2 / 4}), 2026);
    // January 2101 still belongs to solar year 2100. There is no year for 4 February 1924, which
    // lies before the table's first start on 5 February, nor for 4 February 2101.
    EXPECT_EQ(YearOn(sys_days{2101y / 1 / 31}), 2100);
    EXPECT_FALSE(YearOn(sys_days{1924y / 2 / 4}));
    EXPECT_FALSE(YearOn(sys_days{2101y / 2 / 4}));
    std::string words;
    AppendYearStart(words, SolarYearStart(1980));
    words += ", ";
    AppendYearStart(words, SolarYearStart(2026));
    // An exact start is written as its day in Russian, and an inexact one gets около in front.
    EXPECT_EQ(words, "5 февраля, около 4 февраля");
}

// A luck pillar as expected: glyphs, dates in Iso form, age as FormatAge writes it, the stem's ten
// god, and the Compact relations without the pillar's own name.
struct LuckRow {
    const char* pillar;
    const char* from;
    const char* to;
    const char* age;
    const char* stemGod;
    std::vector<std::string> relations;
};

struct YearRow2 {
    int year;
    const char* pillar;
    const char* stemGod;
    const char* hidden;  // the hidden stems' gods, main qi first
    // luck is the pillar in force on the year's start, and nextLuck the one beginning later within
    // that year; 0 means none. In the first chart's 2023, 4 is in force and 5 begins on 15
    // September.
    int luck, nextLuck;
    std::vector<std::string> relations;
};

// The days counted back become the age of the first luck pillar at one year per three days, and a
// day left over is four months. So 10 days give 3 years 4 months, and 15 May 1980 moves to 15
// September 1983. The second chart's 16 days give 5 years 4 months and 23 April 2011. Each further
// pillar begins ten years after the last.
struct KnownChart {
    const char* name;
    ChartInput input;
    std::vector<std::string> relations;
    LuckRow luck[8];
    std::vector<YearRow2> years;
};

// Worked out by hand: the four pillars, the direction (a woman of a yang
// year and a man of a yin year go backward), the days back to the month's
// first day (three to a year, one left over four months), the ten gods
// against the day stem, and the relations from the lists of the books.
const KnownChart Charts[] = {
    {"15 May 1980, 9:00-11:00, female: 庚申 辛巳 戊子 丁巳, 10 days back to 5 May",
     {15, 5, 1980, 6, 2},
     {"combination:year+month:巳申", "punishment:year+month:巳申", "trio:year+day:申子", "combination:year+hour:巳申",
      "punishment:year+hour:巳申"},
     {
         {"庚辰", "1983-09-15", "1993-09-15", "3 года 4 мес.", "食神",
          {"trio:year:申辰", "trio:day:子辰", "trio:year+day:申子辰"}},
         {"己卯", "1993-09-15", "2003-09-15", "13 лет 4 мес.", "劫财", {"punishment:day:子卯"}},
         {"戊寅", "2003-09-15", "2013-09-15", "23 года 4 мес.", "比肩",
          {"clash:year:寅申", "punishment:year:申寅", "harm:month:寅巳", "punishment:month:寅巳", "harm:hour:寅巳",
           "punishment:hour:寅巳"}},
         {"丁丑", "2013-09-15", "2023-09-15", "33 года 4 мес.", "正印",
          {"trio:month:巳丑", "combination:day:子丑", "trio:hour:巳丑"}},
         {"丙子", "2023-09-15", "2033-09-15", "43 года 4 мес.", "偏印", {"trio:year:申子", "stem_combination:month:丙辛"}},
         {"乙亥", "2033-09-15", "2043-09-15", "53 года 4 мес.", "正官",
          {"harm:year:申亥", "stem_combination:year:乙庚", "clash:month:巳亥", "stem_clash:month:乙辛",
           "clash:hour:巳亥"}},
         {"甲戌", "2043-09-15", "2053-09-15", "63 года 4 мес.", "七杀", {"stem_clash:year:甲庚"}},
         {"癸酉", "2053-09-15", "2063-09-15", "73 года 4 мес.", "正财",
          {"trio:month:巳酉", "stem_combination:day:戊癸", "trio:hour:巳酉", "stem_clash:hour:丁癸"}},
     },
     {
         {2020, "庚子", "食神", "正财", 4, 0, {"trio:year:申子", "combination:luck:子丑"}},
         {2021, "辛丑", "伤官", "劫财 正财 伤官", 4, 0, {"trio:month:巳丑", "combination:day:子丑", "trio:hour:巳丑"}},
         {2022, "壬寅", "偏财", "七杀 偏印 比肩", 4, 0,
          {"clash:year:寅申", "punishment:year:申寅", "harm:month:寅巳", "punishment:month:寅巳", "harm:hour:寅巳",
           "punishment:hour:寅巳", "stem_combination:hour:丁壬", "stem_combination:luck:丁壬"}},
         // Luck pillar 5 begins on 15 September.
         {2023, "癸卯", "正财", "正官", 4, 5,
          {"punishment:day:子卯", "stem_combination:day:戊癸", "stem_clash:hour:丁癸", "stem_clash:luck:丁癸",
           "punishment:next_luck:子卯"}},
         {2024, "甲辰", "七杀", "比肩 正官 正财", 5, 0,
          {"trio:year:申辰", "stem_clash:year:甲庚", "trio:day:子辰", "trio:luck:子辰", "trio:year+day:申子辰",
           "trio:year+luck:申子辰"}},
         {2025, "乙巳", "正官", "偏印 食神 比肩", 5, 0,
          {"combination:year:巳申", "punishment:year:巳申", "stem_combination:year:乙庚", "stem_clash:month:乙辛"}},
         {2026, "丙午", "偏印", "正印 劫财", 5, 0,
          {"stem_combination:month:丙辛", "clash:day:子午", "clash:luck:子午"}},
         {2027, "丁未", "正印", "劫财 正印 正官", 5, 0, {"harm:day:子未", "harm:luck:子未"}},
         {2028, "戊申", "比肩", "食神 偏财 比肩", 5, 0,
          {"combination:month:巳申", "punishment:month:巳申", "trio:day:申子", "combination:hour:巳申",
           "punishment:hour:巳申", "trio:luck:申子"}},
         {2029, "己酉", "劫财", "伤官", 5, 0, {"trio:month:巳酉", "trio:hour:巳酉"}},
         {2030, "庚戌", "食神", "比肩 伤官 正印", 5, 0, {}},
     }},
    {"23 December 2005, 7:00-9:00, male: 乙酉 戊子 辛巳 壬辰, 16 days back to 7 December",
     {23, 12, 2005, 5, 1},
     {"trio:year+day:巳酉", "stem_clash:year+day:乙辛", "combination:year+hour:辰酉", "trio:month+hour:子辰"},
     {
         {"丁亥", "2011-04-23", "2021-04-23", "5 лет 4 мес.", "七杀", {"clash:day:巳亥", "stem_combination:hour:丁壬"}},
         {"丙戌", "2021-04-23", "2031-04-23", "15 лет 4 мес.", "正官",
          {"harm:year:酉戌", "stem_combination:day:丙辛", "clash:hour:辰戌", "stem_clash:hour:丙壬"}},
         {"乙酉", "2031-04-23", "2041-04-23", "25 лет 4 мес.", "偏财",
          {"punishment:year:酉酉", "trio:day:巳酉", "stem_clash:day:乙辛", "combination:hour:辰酉"}},
         {"甲申", "2041-04-23", "2051-04-23", "35 лет 4 мес.", "正财",
          {"trio:month:申子", "combination:day:巳申", "punishment:day:巳申", "trio:hour:申辰",
           "trio:month+hour:申子辰"}},
         {"癸未", "2051-04-23", "2061-04-23", "45 лет 4 мес.", "食神", {"harm:month:子未", "stem_combination:month:戊癸"}},
         {"壬午", "2061-04-23", "2071-04-23", "55 лет 4 мес.", "伤官", {"clash:month:子午"}},
         {"辛巳", "2071-04-23", "2081-04-23", "65 лет 4 мес.", "比肩", {"trio:year:巳酉", "stem_clash:year:乙辛"}},
         {"庚辰", "2081-04-23", "2091-04-23", "75 лет 4 мес.", "劫财",
          {"combination:year:辰酉", "stem_combination:year:乙庚", "trio:month:子辰", "punishment:hour:辰辰"}},
     },
     {
         {2020, "庚子", "劫财", "食神", 1, 0, {"stem_combination:year:乙庚", "trio:hour:子辰"}},
         // Luck pillar 2 begins on 23 April.
         {2021, "辛丑", "比肩", "偏印 食神 比肩", 1, 2,
          {"trio:year:酉丑", "stem_clash:year:乙辛", "combination:month:子丑", "trio:day:巳丑",
           "punishment:next_luck:丑戌", "stem_combination:next_luck:丙辛", "trio:year+day:巳酉丑"}},
         {2022, "壬寅", "伤官", "正财 正官 正印", 2, 0,
          {"harm:day:寅巳", "punishment:day:寅巳", "trio:luck:寅戌", "stem_clash:luck:丙壬"}},
         {2023, "癸卯", "食神", "偏财", 2, 0,
          {"clash:year:卯酉", "punishment:month:子卯", "stem_combination:month:戊癸", "harm:hour:卯辰",
           "combination:luck:卯戌"}},
         {2024, "甲辰", "正财", "正印 偏财 食神", 2, 0,
          {"combination:year:辰酉", "trio:month:子辰", "punishment:hour:辰辰", "clash:luck:辰戌"}},
         {2025, "乙巳", "偏财", "正官 劫财 正印", 2, 0, {"trio:year:巳酉", "stem_clash:day:乙辛"}},
         {2026, "丙午", "正官", "七杀 偏印", 2, 0,
          {"clash:month:子午", "stem_combination:day:丙辛", "stem_clash:hour:丙壬", "trio:luck:午戌"}},
         {2027, "丁未", "七杀", "偏印 七杀 偏财", 2, 0,
          {"harm:month:子未", "stem_combination:hour:丁壬", "punishment:luck:戌未"}},
         {2028, "戊申", "正印", "劫财 伤官 正印", 2, 0,
          {"trio:month:申子", "combination:day:巳申", "punishment:day:巳申", "trio:hour:申辰",
           "trio:month+hour:申子辰"}},
         {2029, "己酉", "偏印", "比肩", 2, 0,
          {"punishment:year:酉酉", "trio:day:巳酉", "combination:hour:辰酉", "harm:luck:酉戌"}},
         {2030, "庚戌", "劫财", "正印 比肩 七杀", 2, 0,
          {"harm:year:酉戌", "stem_combination:year:乙庚", "clash:hour:辰戌"}},
     }},
};

// Runs the whole calculation through a recording view and describes its years, giving nothing
// whenever DescribeYears does.
std::optional<ChartYears> YearsOf(const ChartInput& in) {
    test::RecordingView v;
    return DescribeYears(test::Calculate(v, in.day, in.month, in.year, in.hour, in.sex));
}

TEST(KnownCharts, LuckPillarsInDatesAndTheYears2020To2030) {
    for (const KnownChart& k : Charts) {
        SCOPED_TRACE(k.name);
        const auto c = YearsOf(k.input);
        // The checks below dereference c, so the test stops here when no description came back.
        ASSERT_TRUE(c);
        EXPECT_EQ(Compact(c->relations, true), k.relations);
        for (std::size_t i = 0; i < 8; ++i) {
            const DatedLuckPillar& l = c->luck[i];
            const LuckRow& e = k.luck[i];
            SCOPED_TRACE(testing::Message() << "luck pillar " << i + 1);
            // Luck pillars are numbered from 1, the same numbers that the years' luck and nextLuck
            // fields carry.
            EXPECT_EQ(l.index, static_cast<int>(i + 1));
            EXPECT_EQ(Glyphs(l.pillar), e.pillar);
            EXPECT_EQ(Iso(l.from), e.from);
            EXPECT_EQ(Iso(l.to), e.to);
            TextBuffer age;
            FormatAge(age, l.ageYears, l.ageMonths);
            EXPECT_EQ(age.view(), e.age);
            EXPECT_EQ(GodOf(l.stemGod), e.stemGod);
            EXPECT_EQ(Compact(l.relations, false), e.relations);
        }
        for (const YearRow2& e : k.years) {
            SCOPED_TRACE(e.year);
            // Every year in 2020..2030 must be readable, or y would be dereferenced empty.
            const auto y = ReadYear(*c, e.year);
            ASSERT_TRUE(y);
            EXPECT_EQ(Glyphs(y->pillar), e.pillar);
            EXPECT_EQ(y->start.day, year{e.year} / 2 / 4);
            // 2020..2030 lie past the solar-year table, so each starts on the approximate 4
            // February.
            EXPECT_FALSE(y->start.exact);
            EXPECT_EQ(GodOf(y->stemGod), e.stemGod);
            std::string hidden;
            // Joins the hidden stems' gods with single spaces in the order Hidden() returns them,
            // which the rows expect to put the main qi first.
            for (const HiddenStem& h : y->Hidden()) hidden += (hidden.empty() ? "" : " ") + GodOf(h.god);
            EXPECT_EQ(hidden, e.hidden);
            EXPECT_EQ(y->luck, e.luck);
            EXPECT_EQ(y->nextLuck, e.nextLuck);
            EXPECT_EQ(Compact(y->relations, false), e.relations);
        }
    }
}

TEST(KnownCharts, TheLuckPillarInForceOnADay) {
    const auto c = YearsOf({15, 5, 1980, 6, 2});
    ASSERT_TRUE(c);
    // A pillar holds from its from day up to the day before its to day. 14 September 2023 is still
    // under pillar 4 and the 15th is under pillar 5, while outside all eight the answer is 0.
    EXPECT_EQ(LuckPillarOn(*c, sys_days{1983y / 9 / 14}), 0);  // before the first begins
    EXPECT_EQ(LuckPillarOn(*c, sys_days{1983y / 9 / 15}), 1);
    EXPECT_EQ(LuckPillarOn(*c, sys_days{2023y / 9 / 14}), 4);
    EXPECT_EQ(LuckPillarOn(*c, sys_days{2023y / 9 / 15}), 5);
    EXPECT_EQ(LuckPillarOn(*c, sys_days{2063y / 9 / 14}), 8);
    EXPECT_EQ(LuckPillarOn(*c, sys_days{2063y / 9 / 15}), 0);  // after the eighth ends
    // The years around them: none in force on 4 February 1983, the first
    // beginning within that year; the eighth ending within 2063.
    EXPECT_EQ(ReadYear(*c, 1983)->luck, 0);
    EXPECT_EQ(ReadYear(*c, 1983)->nextLuck, 1);
    // Pillar 1 begins in September 1983, after solar year 1982 has ended, so 1982 has nothing
    // next.
    EXPECT_EQ(ReadYear(*c, 1982)->nextLuck, 0);
    EXPECT_EQ(ReadYear(*c, 2063)->luck, 8);
    EXPECT_EQ(ReadYear(*c, 2063)->nextLuck, 0);
    EXPECT_EQ(ReadYear(*c, 2064)->luck, 0);
    // Only years 1924..2100 are read.
    EXPECT_TRUE(ReadYear(*c, 1924));
    EXPECT_TRUE(ReadYear(*c, 2100));
    EXPECT_FALSE(ReadYear(*c, 1923));
    EXPECT_FALSE(ReadYear(*c, 2101));
}

TEST(KnownCharts, NoYearsWithoutAChart) {
    // A default ChartState holds no calculated chart, so there is nothing to describe.
    EXPECT_FALSE(DescribeYears(ChartState{}));
}

}  // namespace
}  // namespace korvilen
