// Balance, personal element, Gua number and luck pillars.
#include "recording_view.h"

#include "readings/balance.h"
#include "readings/gua.h"
#include "readings/luck_pillars.h"
#include "readings/personal_element.h"

#include <gtest/gtest.h>

namespace korvilen {
namespace {

using test::RecordingView;
using test::StateFor;

TEST(Balance, CountsElementsAndPolarities) {
    // Year 1/1 (Wood, Water), month 3/3 (Fire, Wood), day 5/11 (Earth, Earth), hour 9/12 (Water, Water).
    const Balance b = Count({1, 1, 3, 3, 5, 11, 9, 12});
    EXPECT_EQ(b.elements, (std::array<int, 5>{2, 1, 2, 0, 3}));
    EXPECT_EQ(b.yang, 7);
    EXPECT_EQ(b.yin, 1);
    // Branches 2, 5, 8, 11 are Earth; 1 and 12 Water.
    EXPECT_EQ(Count({0, 2, 0, 5, 0, 8, 0, 11}).elements[static_cast<std::size_t>(Element::Earth)], 4);
    EXPECT_EQ(Count({0, 1, 0, 12, 0, 0, 0, 0}).elements[static_cast<std::size_t>(Element::Water)], 2);
}

TEST(Balance, NumbersOutOfRangeCountNowhere) {
    const Balance b = Count({1, 1, 0, 0, 5, 11, 9, 13});
    int total = 0;
    for (int n : b.elements) total += n;
    EXPECT_EQ(total, 5);
    EXPECT_EQ(b.yin + b.yang, 5);
}

TEST(Balance, LabelsInTheirOrderWithZeroWritten) {
    RecordingView v;
    test::Calculate(v, 1, 1, 1924, 1, 1);
    const std::vector<WidgetId> expected{WidgetId::Label_MetalFr, WidgetId::Label_WaterFr, WidgetId::Label_EarthFr,
                                         WidgetId::Label_FireFr,  WidgetId::Label_WoodFr,  WidgetId::Label_YinFr,
                                         WidgetId::Label_YangFr};
    std::vector<WidgetId> seen;
    for (WidgetId w : v.order)
        if (std::find(expected.begin(), expected.end(), w) != expected.end()) seen.push_back(w);
    EXPECT_EQ(seen, expected);
    // 1 January 1924: year 10/12, month 1/1, day 6/4, hour 1/1.
    EXPECT_EQ(v.Text(WidgetId::Label_MetalFr), "0/8 — Металл");
    EXPECT_EQ(v.Text(WidgetId::Label_WaterFr), "4/8 — Вода");
    EXPECT_EQ(v.Text(WidgetId::Label_EarthFr), "1/8 — Земля");
    EXPECT_EQ(v.Text(WidgetId::Label_FireFr), "0/8 — Огонь");
    EXPECT_EQ(v.Text(WidgetId::Label_WoodFr), "3/8 — Дерево");
    EXPECT_EQ(v.Text(WidgetId::Label_YinFr), "4/8 — Инь");
    EXPECT_EQ(v.Text(WidgetId::Label_YangFr), "4/8 — Ян");
}

TEST(PersonalElement, TextsColoursAndButton) {
    struct Case {
        unsigned day;  // in January 1924 (solar month 1 until the 5th, 2 from the 6th)
        const char* element;
        Colour colour;
        const char* stage;
        std::array<const char*, 5> relations;
        WidgetId button;
    };
    // 1 January 1924 has day stem 6; the stem moves on by one a day.
    const Case cases[] = {
        {4, "ВОДА", Colour::clBlack, "в стадии процветания",
         {"Усиление: МЕТАЛЛ", "Творчество: ДЕРЕВО", "Богатство: ОГОНЬ", "Авторитет: ЗЕМЛЯ", "Окружающие: ВОДА"},
         WidgetId::Button_Water},
        {6, "ДЕРЕВО", Colour::clGreen, "в стадии зарождения",
         {"Усиление: ВОДА", "Творчество: ОГОНЬ", "Богатство: ЗЕМЛЯ", "Авторитет: МЕТАЛЛ", "Окружающие: ДЕРЕВО"},
         WidgetId::Button_Wood},
        {8, "ОГОНЬ", Colour::clRed, "в стадии гибели",
         {"Усиление: ДЕРЕВО", "Творчество: ЗЕМЛЯ", "Богатство: МЕТАЛЛ", "Авторитет: ВОДА", "Окружающие: ОГОНЬ"},
         WidgetId::Button_Fire},
        {1, "ЗЕМЛЯ", Colour::clMaroon, "в стадии зарождения",
         {"Усиление: ОГОНЬ", "Творчество: МЕТАЛЛ", "Богатство: ВОДА", "Авторитет: ДЕРЕВО", "Окружающие: ЗЕМЛЯ"},
         WidgetId::Button_Earth},
        {2, "МЕТАЛЛ", Colour::clWhite, "в стадии ослабления",
         {"Усиление: ЗЕМЛЯ", "Творчество: ВОДА", "Богатство: ДЕРЕВО", "Авторитет: ОГОНЬ", "Окружающие: МЕТАЛЛ"},
         WidgetId::Button_Metal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        RecordingView v;
        PrintElement(StateFor(c.day, 1, 1924), v);
        EXPECT_EQ(v.Text(WidgetId::Label_Element), c.element);
        EXPECT_EQ(v[WidgetId::Label_Element].colour, c.colour);
        EXPECT_EQ(v[WidgetId::Label_Elstad].colour, c.colour);
        EXPECT_EQ(v.Text(WidgetId::Label_Elstad), c.stage);
        const std::array<WidgetId, 5> labels{WidgetId::Label_E1, WidgetId::Label_E2, WidgetId::Label_E3,
                                             WidgetId::Label_E4, WidgetId::Label_E5};
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(v.Text(labels[i]), c.relations[i]);
        for (WidgetId b : {WidgetId::Button_Fire, WidgetId::Button_Earth, WidgetId::Button_Metal,
                           WidgetId::Button_Water, WidgetId::Button_Wood})
            EXPECT_EQ(v[b].shown, b == c.button);
    }
}

TEST(PersonalElement, EarthIsNeverInDeathAndStagesFollowTheSeasons) {
    for (long m = 1; m <= 12; ++m) {
        EXPECT_NE(StageOf(Element::Earth, m), Stage::Death) << m;
        // Each element is in prosperity while the one it produces is being born.
        for (int e = 0; e < 5; ++e) {
            if (e == static_cast<int>(Element::Earth) || e + 1 == static_cast<int>(Element::Earth)) continue;
            const auto element = static_cast<Element>(e);
            EXPECT_EQ(StageOf(element, m) == Stage::Prosperity, StageOf(Produces(element), m) == Stage::Birth)
                << e << " " << m;
        }
    }
    EXPECT_EQ(StageOf(Element::Earth, 1), Stage::Birth);
    EXPECT_EQ(StageOf(Element::Earth, 4), Stage::Birth);
    EXPECT_EQ(StageOf(Element::Earth, 2), Stage::Prosperity);
    EXPECT_EQ(StageOf(Element::Water, 1), Stage::Prosperity);
    EXPECT_FALSE(StageOf(Element::Water, 0));
    EXPECT_FALSE(StageOf(Element::Water, 13));
}

TEST(PersonalElement, StageFollowsTheSolarMonthNotTheCalendar) {
    // 3 February 1926 is still solar month 2; the next day begins month 3.
    RecordingView before, after;
    const ChartState s1 = StateFor(3, 2, 1926), s2 = StateFor(4, 2, 1926);
    PrintElement(s1, before);
    PrintElement(s2, after);
    EXPECT_EQ(before.Text(WidgetId::Label_Elstad),
              StageText(*StageOf(*ElementOfGan(DayGan(s1)), 2)));
    EXPECT_EQ(after.Text(WidgetId::Label_Elstad),
              StageText(*StageOf(*ElementOfGan(DayGan(s2)), 3)));
}

TEST(Gua, NumberByYearAndSex) {
    struct Case { long solarYear, sex; int gua; };
    for (const Case c : {Case{26, 1, 2}, Case{27, 1, 1}, Case{23, 1, 2}, Case{104, 1, 2}, Case{27, 2, 8},
                         Case{99, 2, 8}, Case{25, 1, 3}, Case{25, 2, 3}, Case{106, 2, 3}, Case{29, 1, 8},
                         Case{29, 2, 7}, Case{100, 1, 9}, Case{100, 2, 6}, Case{107, 1, 2}, Case{107, 2, 4}}) {
        EXPECT_EQ(GuaNumber(c.solarYear, c.sex), c.gua) << c.solarYear << " " << c.sex;
    }
    EXPECT_FALSE(GuaNumber(22, 1));
    EXPECT_FALSE(GuaNumber(108, 2));
    EXPECT_FALSE(GuaNumber(50, 0));
    EXPECT_FALSE(GuaNumber(50, 3));
}

TEST(Gua, RuleAndTableAgreeAndFiveNeverShows) {
    for (long s = 23; s <= 107; ++s) {
        const long r = (s - 1) % 9 + 1;
        const long male = 10 - r == 5 ? 2 : 10 - r;
        const long female = (r + 4) % 9 + 1 == 5 ? 8 : (r + 4) % 9 + 1;
        EXPECT_EQ(GuaNumber(s, 1), male) << s;
        EXPECT_EQ(GuaNumber(s, 2), female) << s;
    }
}

TEST(Gua, DisplayWritesTextsThenPictures) {
    RecordingView v;
    PrintGua(StateFor(5, 2, 1927, 1, 1), v);
    EXPECT_EQ(v.Text(WidgetId::Label_Gua), "1 (Вода)");
    EXPECT_EQ(v.Text(WidgetId::Label_Bagua), "Кань (Вода)");
    EXPECT_EQ(v.Picture(WidgetId::Image_Bagua), "T_KAN");
    EXPECT_EQ(v.Picture(WidgetId::Image1), "GUA_1");
    EXPECT_EQ(v.order, (std::vector<WidgetId>{WidgetId::Label_Gua, WidgetId::Label_Bagua, WidgetId::Image_Bagua,
                                              WidgetId::Image1}));
    ChartState bad = StateFor(5, 2, 1927, 1, 1);
    bad.Sex = 3;
    RecordingView none;
    PrintGua(bad, none);
    EXPECT_TRUE(none.order.empty());
}

TEST(LuckPillars, KnownRuns) {
    struct Case {
        long sex, yearGan;
        int monthGan, monthZhi, day;
        std::array<int, 6> gans, zhis;
        int startAge;
    };
    const Case cases[] = {
        {1, 1, 3, 3, 20, {4, 5, 6, 7, 8, 9}, {4, 5, 6, 7, 8, 9}, 5},
        {2, 1, 1, 11, 8, {10, 9, 8, 7, 6, 5}, {10, 9, 8, 7, 6, 5}, 0},
        {1, 2, 2, 2, 1, {1, 10, 9, 8, 7, 6}, {1, 12, 11, 10, 9, 8}, 1},
        {2, 2, 2, 12, 31, {3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6}, 2},
    };
    for (const Case& c : cases) {
        const auto d = LuckDirection(c.sex, c.yearGan);
        ASSERT_TRUE(d);
        for (int n = 1; n <= 6; ++n) {
            const int gan = Wrap(*d == Direction::Forward ? c.monthGan + n : c.monthGan - n, 10);
            const int zhi = Wrap(*d == Direction::Forward ? c.monthZhi + n : c.monthZhi - n, 12);
            EXPECT_EQ(gan, c.gans[static_cast<std::size_t>(n - 1)]);
            EXPECT_EQ(zhi, c.zhis[static_cast<std::size_t>(n - 1)]);
        }
        EXPECT_EQ(StartAge(d, c.day), c.startAge);
    }
}

TEST(LuckPillars, StartAgeByDayOfBirth) {
    // Day of birth 1..31: forward, backward.
    constexpr std::array<std::array<int, 2>, 31> Ages{{
        {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {9, 0}, {9, 1}, {9, 1}, {8, 1},
        {8, 2}, {8, 2}, {7, 2}, {7, 3}, {7, 3}, {6, 3}, {6, 4}, {6, 4}, {5, 4}, {5, 5}, {5, 5},
        {4, 5}, {4, 6}, {4, 6}, {3, 6}, {3, 7}, {3, 7}, {2, 7}, {2, 8}, {2, 8}}};
    for (int day = 1; day <= 31; ++day) {
        EXPECT_EQ(StartAge(Direction::Forward, day), Ages[static_cast<std::size_t>(day - 1)][0]) << day;
        EXPECT_EQ(StartAge(Direction::Backward, day), Ages[static_cast<std::size_t>(day - 1)][1]) << day;
    }
    EXPECT_EQ(StartAge(std::nullopt, 3), 1);
    EXPECT_FALSE(StartAge(std::nullopt, 20));
}

TEST(LuckPillars, TableFromAChart) {
    // A man born on 20 May 1980: solar year 80 (stem 7, yang), month 6 with stem 8: forward.
    RecordingView v;
    const ChartState s = StateFor(20, 5, 1980, 1, 1);
    ASSERT_EQ(s.YearGan, 7u);
    ASSERT_EQ(MonthGan(s), 8);
    ASSERT_EQ(SolarMonth(s), 6);
    PrintTable(s, v);
    EXPECT_EQ(v.Text(WidgetId::Label_Tgan1), "Жэнь (9) - ЯВ");
    EXPECT_EQ(v.Text(WidgetId::Label_Tzhi1), "У (7) - ЯО");
    EXPECT_EQ(v.Text(WidgetId::Label_Tgan2), "Гуй (10) - ИВ");
    EXPECT_EQ(v.Text(WidgetId::Label_Tgan3), "Цзя (1) - ЯД");
    EXPECT_EQ(v.Text(WidgetId::Label_Tzhi6), "Хай (12) - ИВ");
    EXPECT_EQ(v.Text(WidgetId::Label_Age1), "5");
    EXPECT_EQ(v.Text(WidgetId::Label_Age6), "55");
    // With no direction (a sex outside the list) nothing but the early-day age is defined.
    ChartState odd = s;
    odd.Sex = 0;
    RecordingView none;
    PrintTable(odd, none);
    EXPECT_TRUE(none.order.empty());
}

}  // namespace
}  // namespace korvilen
