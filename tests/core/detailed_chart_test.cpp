// The detailed chart: hidden stems, ten gods, life stages and nayin, each
// table against its rule over the whole cycle and against a known chart; the
// luck start counted in days.
#include "recording_view.h"

#include "chart/solar_month.h"
#include "readings/detailed_chart.h"
#include "readings/luck_pillars.h"
#include "readings/luck_start.h"
#include "readings/personal_element.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace korvilen {
namespace {

using namespace std::chrono;

// The stem or branch number of a character, 0 when there is none.
int GanOf(std::string_view glyph) {
    for (std::size_t i = 0; i < GanTable.size(); ++i)
        if (GanTable[i].glyph == glyph) return static_cast<int>(i + 1);
    return 0;
}
int ZhiOf(std::string_view glyph) {
    for (std::size_t i = 0; i < ZhiTable.size(); ++i)
        if (ZhiTable[i].glyph == glyph) return static_cast<int>(i + 1);
    return 0;
}

std::string GodName(int dayGan, int gan) {
    const auto god = TenGodOf(dayGan, gan);
    return god ? std::string(Describe(*god).hanzi) : "<none>";
}

// The branch in which a stem reaches a stage.
int BranchOfStage(int gan, LifeStage stage) {
    for (int zhi = 1; zhi <= 12; ++zhi)
        if (LifeStageOf(gan, zhi) == stage) return zhi;
    return 0;
}

TEST(TenGods, FollowTheElementCyclesAndThePolarities) {
    // The gods of every stem against 甲, as every book lists them.
    const char* const ofJia[] = {"比肩", "劫财", "食神", "伤官", "偏财", "正财", "七杀", "正官", "偏印", "正印"};
    for (int gan = 1; gan <= 10; ++gan) EXPECT_EQ(GodName(1, gan), ofJia[gan - 1]) << gan;

    for (int dayGan = 1; dayGan <= 10; ++dayGan) {
        const Element self = *ElementOfGan(dayGan);
        std::set<TenGod> seen;
        for (int gan = 1; gan <= 10; ++gan) {
            SCOPED_TRACE(testing::Message() << "day stem " << dayGan << ", stem " << gan);
            const Element other = *ElementOfGan(gan);
            const TenGod god = *TenGodOf(dayGan, gan);
            seen.insert(god);
            // Each pair of gods names one relation of the elements ...
            const Element expected[] = {self, Produces(self), Overcomes(self), OvercomeBy(self), ProducedBy(self)};
            EXPECT_EQ(other, expected[static_cast<int>(god) / 2]);
            // ... and its first god is the one of the day stem's own polarity.
            EXPECT_EQ(static_cast<int>(god) % 2 == 0, PolarityOf(dayGan) == PolarityOf(gan));
            // Seen from the other side: what the day stem produces sees the
            // day stem as its seal, what it overcomes sees it as its officer.
            const std::pair<std::string, std::string> mirrors[] = {
                {"比肩", "比肩"}, {"劫财", "劫财"}, {"食神", "偏印"}, {"伤官", "正印"}, {"偏财", "七杀"},
                {"正财", "正官"}, {"七杀", "偏财"}, {"正官", "正财"}, {"偏印", "食神"}, {"正印", "伤官"}};
            EXPECT_EQ(GodName(gan, dayGan), mirrors[static_cast<int>(god)].second);
        }
        EXPECT_EQ(seen.size(), 10u) << "day stem " << dayGan;
    }
    EXPECT_FALSE(TenGodOf(0, 1));
    EXPECT_FALSE(TenGodOf(1, 11));
}

TEST(LifeStages, YangStemsGoForwardAndYinStemsBackward) {
    // Where each stem is born, as the rule names them.
    const std::pair<const char*, const char*> births[] = {{"甲", "亥"}, {"丙", "寅"}, {"戊", "寅"}, {"庚", "巳"},
                                                           {"壬", "申"}, {"乙", "午"}, {"丁", "酉"}, {"己", "酉"},
                                                           {"辛", "子"}, {"癸", "卯"}};
    for (const auto& [stem, branch] : births) {
        const int gan = GanOf(stem);
        const int born = ZhiOf(branch);
        const int step = PolarityOf(gan) == Polarity::Yang ? 1 : -1;
        for (int k = 0; k < 12; ++k) {
            const int zhi = Wrap(born + step * k, 12);
            EXPECT_EQ(LifeStageOf(gan, zhi), static_cast<LifeStage>(k)) << stem << " in " << ZhiTable[zhi - 1].glyph;
        }
    }
    for (int yang = 1; yang <= 9; yang += 2) {
        const int yin = yang + 1;
        // Where a yang stem dies its yin partner is born, and the other way round.
        EXPECT_EQ(BranchOfStage(yang, LifeStage::Death), BranchOfStage(yin, LifeStage::Birth)) << yang;
        EXPECT_EQ(BranchOfStage(yin, LifeStage::Death), BranchOfStage(yang, LifeStage::Birth)) << yang;
    }
    // 临官 is each stem's own seat (禄), as the list of the ten seats gives it.
    const char* const seats = "寅卯巳午巳午申酉亥子";
    for (int gan = 1; gan <= 10; ++gan)
        EXPECT_EQ(ZhiTable[BranchOfStage(gan, LifeStage::Office) - 1].glyph,
                  std::string_view(seats + 3 * (gan - 1), 3))
            << gan;
    EXPECT_FALSE(LifeStageOf(11, 1));
    EXPECT_FALSE(LifeStageOf(1, 0));
}

TEST(HiddenStems, FollowTheSeasonsAndTheStages) {
    for (int zhi = 1; zhi <= 12; ++zhi) {
        SCOPED_TRACE(ZhiTable[zhi - 1].glyph);
        const std::span<const int> hidden = HiddenStems(zhi);
        ASSERT_FALSE(hidden.empty());
        // The main qi is of the branch's own element.
        EXPECT_EQ(ElementOfGan(hidden[0]), ElementOfZhi(zhi));
        const bool earth = ElementOfZhi(zhi) == Element::Earth;
        if (zhi % 3 == 0) {
            // 寅巳申亥 open a season: the main qi has its seat there and the
            // next stem is born there; 戊 follows, but not in 亥.
            ASSERT_EQ(hidden.size(), zhi == 12 ? 2u : 3u);
            EXPECT_EQ(LifeStageOf(hidden[0], zhi), LifeStage::Office);
            EXPECT_EQ(LifeStageOf(hidden[1], zhi), LifeStage::Birth);
            if (hidden.size() == 3) {
                EXPECT_EQ(hidden[2], 5);
            }
        } else if (earth) {
            // 丑辰未戌 close a season: the earth stem of the branch's polarity,
            // the yin stem of the season that ends, and the yin stem whose
            // element is stored there (its yang partner's tomb).
            ASSERT_EQ(hidden.size(), 3u);
            EXPECT_EQ(PolarityOf(hidden[0]), PolarityOf(zhi));
            EXPECT_EQ(ElementOfGan(hidden[1]), ElementOfZhi(zhi - 1));
            EXPECT_EQ(PolarityOf(hidden[1]), Polarity::Yin);
            EXPECT_EQ(LifeStageOf(hidden[2] - 1, zhi), LifeStage::Tomb);
            EXPECT_EQ(PolarityOf(hidden[2]), Polarity::Yin);
        } else {
            // 子卯午酉 are the seasons at their height: one stem, and 午 adds 己.
            ASSERT_EQ(hidden.size(), zhi == 7 ? 2u : 1u);
            if (zhi == 7) {
                EXPECT_EQ(hidden[1], 6);
            }
        }
    }
    EXPECT_TRUE(HiddenStems(0).empty());
    EXPECT_TRUE(HiddenStems(13).empty());
}

TEST(Nayin, PairsOfTheSixtyCycleAndTheirElements) {
    // Each pillar's place in the cycle: the stem and the branch both step on by one.
    std::set<std::string_view> names;
    for (int p = 0; p < 60; ++p) {
        const int gan = p % 10 + 1;
        const int zhi = p % 12 + 1;
        ASSERT_EQ(CyclePlace(gan, zhi), p);
        const NayinRow n = *NayinOf(gan, zhi);
        names.insert(n.name.hanzi);
        // The yang pillar and the yin pillar after it share a name.
        if (p % 2 == 1) {
            EXPECT_EQ(NayinOf(Wrap(gan - 1, 10), Wrap(zhi - 1, 12))->name.hanzi, n.name.hanzi) << p;
        }
        // The element by the old count: 甲乙 1, 丙丁 2, 戊己 3, 庚辛 4, 壬癸 5;
        // 子丑午未 1, 寅卯申酉 2, 辰巳戌亥 3; the sum, less five while above
        // five, gives 1 Wood, 2 Metal, 3 Water, 4 Fire, 5 Earth.
        const int sum = (gan + 1) / 2 + ((zhi - 1) % 6) / 2 + 1;
        const Element byCount[] = {Element::Wood, Element::Metal, Element::Water, Element::Fire, Element::Earth};
        EXPECT_EQ(n.element, byCount[(sum - 1) % 5]) << n.name.hanzi;
        // The Chinese name ends in the element, the Russian one begins with it.
        const std::string_view lastOf[] = {"木", "火", "土", "金", "水"};
        EXPECT_TRUE(n.name.hanzi.ends_with(lastOf[static_cast<int>(n.element)])) << n.name.hanzi;
        EXPECT_TRUE(n.name.ru.starts_with(Describe(n.element).word)) << n.name.ru;
    }
    EXPECT_EQ(names.size(), 30u);
    EXPECT_EQ(NayinOf(1, 1)->name.hanzi, "海中金");
    EXPECT_EQ(NayinOf(1, 1)->name.ru, "Металл в море");
    EXPECT_EQ(NayinOf(10, 12)->name.hanzi, "大海水");
    EXPECT_FALSE(NayinOf(1, 2));  // 甲丑 is no pillar
    EXPECT_FALSE(NayinOf(0, 1));
}

TEST(DetailedChart, KnownChart) {
    // 23 December 2005, 7:00-9:00 (the hour of 辰): 乙酉 year, 戊子 month,
    // 辛巳 day, 壬辰 hour. Listed here year, month, day, hour.
    struct Expected {
        PillarPlace place;
        const char* pillar;
        const char* stemGod;
        std::vector<std::pair<std::string, std::string>> hidden;  // stem, god
        const char* stage;
        const char* nayin;
    };
    const Expected expected[] = {
        {PillarPlace::Year, "乙酉", "偏财", {{"辛", "比肩"}}, "临官", "泉中水"},
        {PillarPlace::Month, "戊子", "正印", {{"癸", "食神"}}, "长生", "霹雳火"},
        {PillarPlace::Day, "辛巳", "日主", {{"丙", "正官"}, {"庚", "劫财"}, {"戊", "正印"}}, "死", "白蜡金"},
        {PillarPlace::Hour, "壬辰", "伤官", {{"戊", "正印"}, {"乙", "偏财"}, {"癸", "食神"}}, "墓", "长流水"},
    };
    test::RecordingView v;
    const ChartState s = test::Calculate(v, 23, 12, 2005, 5, 1);
    const auto chart = DescribeDetailed(s);
    ASSERT_TRUE(chart);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.pillar);
        const PillarDetail& p = (*chart)[e.place];
        EXPECT_EQ(std::string(GanTable[p.gan - 1].glyph) + std::string(ZhiTable[p.zhi - 1].glyph), e.pillar);
        EXPECT_EQ(p.stemGod ? Describe(*p.stemGod).hanzi : DayMaster.hanzi, e.stemGod);
        std::vector<std::pair<std::string, std::string>> hidden;
        for (const HiddenStem& h : p.Hidden())
            hidden.emplace_back(GanTable[h.gan - 1].glyph, Describe(h.god).hanzi);
        EXPECT_EQ(hidden, e.hidden);
        EXPECT_EQ(Describe(p.stage).hanzi, e.stage);
        EXPECT_EQ(p.nayin.name.hanzi, e.nayin);
    }
    // The window shows the same pillars.
    EXPECT_EQ(v.Text(WidgetId::Label_HourGan), GanTable[(*chart)[PillarPlace::Hour].gan - 1].label);
    EXPECT_EQ(v.Text(WidgetId::Label_YSolarZhi), ZhiTable[(*chart)[PillarPlace::Year].zhi - 1].label);
    // A man of a yin year runs backward: from 23 December back to 7 December.
    ASSERT_TRUE(chart->luckStart);
    EXPECT_EQ(chart->luckStart->days, 16);
}

TEST(DetailedChart, NoneBeforeACalculation) { EXPECT_FALSE(DescribeDetailed(ChartState{})); }

TEST(SolarMonthSpan, HoldsEachDateAndMeetsTheNextMonth) {
    const sys_days first{year{1924} / January / 1};
    const sys_days last{year{2007} / December / 31};
    for (sys_days d = first; d <= last; d += days{1}) {
        const year_month_day ymd{d};
        const auto span = SolarMonthSpanOf(ymd);
        ASSERT_TRUE(span) << test::Ymd(ymd);
        ASSERT_TRUE(span->first <= d && d < span->next) << test::Ymd(ymd);
        // Within the range the span's ends are where SolarMonth changes.
        const auto month = [](sys_days day) {
            const year_month_day x{day};
            return SolarMonth(test::StateFor(static_cast<unsigned>(x.day()), static_cast<unsigned>(x.month()),
                                             static_cast<unsigned>(static_cast<int>(x.year()))));
        };
        const int m = month(d);
        if (span->first > first) {
            ASSERT_EQ(month(span->first), m) << test::Ymd(ymd);
            ASSERT_NE(month(span->first - days{1}), m) << test::Ymd(ymd);
        }
        if (span->next <= last) {
            ASSERT_EQ(month(span->next - days{1}), m) << test::Ymd(ymd);
            ASSERT_EQ(month(span->next), m % 12 + 1) << test::Ymd(ymd);
        }
    }
    // One step beyond the table at either end.
    EXPECT_EQ(SolarMonthSpanOf(year{1924} / January / 5)->first, sys_days(year{1923} / December / 8));
    EXPECT_EQ(SolarMonthSpanOf(year{1924} / January / 6)->first, sys_days(year{1924} / January / 6));
    EXPECT_EQ(SolarMonthSpanOf(year{2007} / December / 7)->next, sys_days(year{2008} / January / 6));
    EXPECT_FALSE(SolarMonthSpanOf(year{1923} / December / 31));
    EXPECT_FALSE(SolarMonthSpanOf(year{2008} / January / 1));
}

TEST(LuckStartInDays, ThreeDaysToAYear) {
    struct Case {
        unsigned d, m, y;
        int sex;
        int days;
        const char* text;
    };
    const Case cases[] = {
        // A woman of the yang year 1980 runs backward: 3 May back to 4 April.
        {3, 5, 1980, 2, 29, "9 лет 8 мес."},
        // A man of that year runs forward, to 5 May.
        {3, 5, 1980, 1, 2, "8 мес."},
        // The first day of a month, backward: nothing to count.
        {4, 4, 1980, 2, 0, "0 лет"},
        // 1 January 1924 lies in the solar year 1923 (yin): men run back to
        // 8 December 1923, women forward to 6 January 1924.
        {1, 1, 1924, 1, 24, "8 лет"},
        {1, 1, 1924, 2, 5, "1 год 8 мес."},
        // 31 December 2007 (yin year 2007): back to 7 December, forward to 6 January 2008.
        {31, 12, 2007, 1, 24, "8 лет"},
        {31, 12, 2007, 2, 6, "2 года"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << "." << c.m << "." << c.y << " sex " << c.sex);
        const ChartState s = test::StateFor(c.d, c.m, c.y, 1, c.sex);
        const auto start = LuckStartInDays(s);
        ASSERT_TRUE(start);
        EXPECT_EQ(start->days, c.days);
        EXPECT_EQ(start->years * 3 + start->months / 4, c.days);
        TextBuffer t;
        FormatLuckStart(t, *start);
        EXPECT_EQ(t.view(), c.text);
    }
    // Beside it the window's start age stays as it was.
    EXPECT_EQ(StartAge(test::StateFor(3, 5, 1980, 1, 2)), 1);
    EXPECT_FALSE(LuckStartInDays(ChartState{}));
}

TEST(LuckStartInDays, RussianForms) {
    const std::pair<int, const char*> cases[] = {
        {1, "4 мес."}, {3, "1 год"}, {4, "1 год 4 мес."}, {6, "2 года"}, {12, "4 года"}, {15, "5 лет"},
        {30, "10 лет"}, {31, "10 лет 4 мес."}, {33, "11 лет"}, {63, "21 год"}, {66, "22 года"},
    };
    for (const auto& [days, text] : cases) {
        TextBuffer t;
        FormatLuckStart(t, LuckStartFromDays(days));
        EXPECT_EQ(t.view(), text) << days;
    }
}

}  // namespace
}  // namespace korvilen
