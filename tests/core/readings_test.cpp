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

// Count takes the stem and branch of the year, month, day and hour in that order.
TEST(Balance, CountsElementsAndPolarities) {
    // Year 1/1 (Wood, Water), month 3/3 (Fire, Wood), day 5/11 (Earth, Earth), hour 9/12 (Water, Water).
    const Balance b = Count({1, 1, 3, 3, 5, 11, 9, 12});
    // This tally shows the element index order as Wood, Fire, Earth, Metal, Water. Wood counts 2
    // (year stem, month branch), Earth 2 (day), and Water 3 (year branch, hour stem, hour branch).
    EXPECT_EQ(b.elements, (std::array<int, 5>{2, 1, 2, 0, 3}));
    // Odd numbers count as yang and even as yin. Here branch 12 is the only even number, so the
    // split is 7 to 1.
    EXPECT_EQ(b.yang, 7);
    EXPECT_EQ(b.yin, 1);
    // Branches 2, 5, 8, 11 are Earth; 1 and 12 Water.
    EXPECT_EQ(Count({0, 2, 0, 5, 0, 8, 0, 11}).elements[static_cast<std::size_t>(Element::Earth)], 4);
    EXPECT_EQ(Count({0, 1, 0, 12, 0, 0, 0, 0}).elements[static_cast<std::size_t>(Element::Water)], 2);
}

TEST(Balance, NumbersOutOfRangeCountNowhere) {
    // Three of the eight numbers (0, 0 and 13) are out of range. That leaves 5 counted, both
    // across the elements and across yin and yang.
    const Balance b = Count({1, 1, 0, 0, 5, 11, 9, 13});
    int total = 0;
    for (int n : b.elements) total += n;
    EXPECT_EQ(total, 5);
    EXPECT_EQ(b.yin + b.yang, 5);
}

// The arguments are day, month, year, hour and sex. Filtering v.order down to the seven labels
// checks their relative order and that each is written exactly once.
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
        // The stage label takes the same colour as the element label.
        EXPECT_EQ(v[WidgetId::Label_Element].colour, c.colour);
        EXPECT_EQ(v[WidgetId::Label_Elstad].colour, c.colour);
        EXPECT_EQ(v.Text(WidgetId::Label_Elstad), c.stage);
        const std::array<WidgetId, 5> labels{WidgetId::Label_E1, WidgetId::Label_E2, WidgetId::Label_E3,
                                             WidgetId::Label_E4, WidgetId::Label_E5};
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(v.Text(labels[i]), c.relations[i]);
        // Exactly one of the five element buttons is shown, and the other four are hidden.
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
            // This skips Earth itself and the element whose index comes just before Earth, so
            // Earth never takes part in the prosperity and birth pairing.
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
    // StageOf gives no stage for months outside 1..12.
    EXPECT_FALSE(StageOf(Element::Water, 0));
    EXPECT_FALSE(StageOf(Element::Water, 13));
}

TEST(PersonalElement, StageFollowsTheSolarMonthNotTheCalendar) {
    // 3 February 1926 is still solar month 2; the next day begins month 3.
    RecordingView before, after;
    // The two dates sit on either side of a solar month boundary that the calendar month does not
    // cross. The expected stage is built from the solar month by hand.
    const ChartState s1 = StateFor(3, 2, 1926), s2 = StateFor(4, 2, 1926);
    PrintElement(s1, before);
    PrintElement(s2, after);
    EXPECT_EQ(before.Text(WidgetId::Label_Elstad),
              StageText(*StageOf(*ElementOfGan(DayGan(s1)), 2)));
    EXPECT_EQ(after.Text(WidgetId::Label_Elstad),
              StageText(*StageOf(*ElementOfGan(DayGan(s2)), 3)));
}

// GuaNumber takes the solar year counted from 1900 and the sex, 1 or 2. Worked case, year 27: r =
// 26 % 9 + 1 = 9. A man gets 10 - 9 = 1. A woman gets (9 + 4) % 9 + 1 = 5, which is replaced by 8.
TEST(Gua, NumberByYearAndSex) {
    struct Case { long solarYear, sex; int gua; };
    for (const Case c : {Case{26, 1, 2}, Case{27, 1, 1}, Case{23, 1, 2}, Case{104, 1, 2}, Case{27, 2, 8},
                         Case{99, 2, 8}, Case{25, 1, 3}, Case{25, 2, 3}, Case{106, 2, 3}, Case{29, 1, 8},
                         Case{29, 2, 7}, Case{100, 1, 9}, Case{100, 2, 6}, Case{107, 1, 2}, Case{107, 2, 4}}) {
        EXPECT_EQ(GuaNumber(c.solarYear, c.sex), c.gua) << c.solarYear << " " << c.sex;
    }
    // The year range ends at 23 and 107, and any sex other than 1 or 2 gives no number.
    EXPECT_FALSE(GuaNumber(22, 1));
    EXPECT_FALSE(GuaNumber(108, 2));
    EXPECT_FALSE(GuaNumber(50, 0));
    EXPECT_FALSE(GuaNumber(50, 3));
}

TEST(Gua, RuleAndTableAgreeAndFiveNeverShows) {
    for (long s = 23; s <= 107; ++s) {
        const long r = (s - 1) % 9 + 1;
        // Worked case, year 23: r = 5, so a man would get 5, which becomes 2. A woman gets 5 only
        // when r = 9, and that becomes 8. As a result, Gua 5 is never produced.
        const long male = 10 - r == 5 ? 2 : 10 - r;
        const long female = (r + 4) % 9 + 1 == 5 ? 8 : (r + 4) % 9 + 1;
        EXPECT_EQ(GuaNumber(s, 1), male) << s;
        EXPECT_EQ(GuaNumber(s, 2), female) << s;
    }
}

TEST(Gua, DisplayWritesTextsThenPictures) {
    RecordingView v;
    // Solar year 27 and sex 1 give Gua 1.
    PrintGua(StateFor(5, 2, 1927, 1, 1), v);
    EXPECT_EQ(v.Text(WidgetId::Label_Gua), "1 (Вода)");
    EXPECT_EQ(v.Text(WidgetId::Label_Bagua), "Кань (Вода)");
    EXPECT_EQ(v.Picture(WidgetId::Image_Bagua), "T_KAN");
    EXPECT_EQ(v.Picture(WidgetId::Image1), "GUA_1");
    // Both texts come before both pictures, and nothing else is written.
    EXPECT_EQ(v.order, (std::vector<WidgetId>{WidgetId::Label_Gua, WidgetId::Label_Bagua, WidgetId::Image_Bagua,
                                              WidgetId::Image1}));
    ChartState bad = StateFor(5, 2, 1927, 1, 1);
    bad.Sex = 3;
    RecordingView none;
    // With an invalid sex, nothing at all is written.
    PrintGua(bad, none);
    EXPECT_TRUE(none.order.empty());
}

TEST(Gua, DirectionsByTheirNumbers) {
    // Favourable directions 1..4 (Sheng Qi, Tian Yi, Yan Nian, Fu Wei), then
    // unfavourable 1..4 (Jue Ming, Wu Gui, Liu Sha, Huo Hai), of each Gua.
    struct Case {
        int gua;
        const char* favourable;
        const char* unfavourable;
    };
    const Case cases[] = {
        {1, "ЮВ В Ю С", "ЮЗ СВ СЗ З"}, {2, "СВ З СЗ ЮЗ", "С ЮВ Ю В"}, {3, "Ю С ЮВ В", "З СЗ СВ ЮЗ"},
        {4, "С Ю В ЮВ", "СВ ЮЗ З СЗ"}, {6, "З СВ ЮЗ СЗ", "Ю В С ЮВ"}, {7, "СЗ ЮЗ СВ З", "В Ю ЮВ С"},
        {8, "ЮЗ СЗ З СВ", "ЮВ С В Ю"}, {9, "В ЮВ С Ю", "СЗ З ЮЗ СВ"},
    };
    // Joins the four direction letters with single spaces, with no leading or trailing space.
    const auto words = [](const GuaRow& row, bool favourable) {
        std::string out;
        for (const Compass c : Directions(row, favourable)) {
            if (!out.empty()) out += ' ';
            out += CompassTable[static_cast<std::size_t>(c)].letters;
        }
        return out;
    };
    for (const Case& c : cases) {
        const auto row = Gua(c.gua);
        ASSERT_TRUE(row) << c.gua;
        EXPECT_EQ(words(*row, true), c.favourable) << c.gua;
        EXPECT_EQ(words(*row, false), c.unfavourable) << c.gua;
    }
    // There is no Gua 5 row, which matches GuaNumber never producing 5.
    EXPECT_FALSE(Gua(5));
}

TEST(LuckPillars, StepsWrapRoundTheCycles) {
    // Month stem and branch, direction, then pillars 1..6.
    struct Case {
        int monthGan, monthZhi;
        Direction d;
        std::array<int, 6> gans, zhis;
    };
    const Case cases[] = {
        {3, 3, Direction::Forward, {4, 5, 6, 7, 8, 9}, {4, 5, 6, 7, 8, 9}},
        {1, 11, Direction::Backward, {10, 9, 8, 7, 6, 5}, {10, 9, 8, 7, 6, 5}},
        {2, 2, Direction::Backward, {1, 10, 9, 8, 7, 6}, {1, 12, 11, 10, 9, 8}},
        {2, 12, Direction::Forward, {3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases)
        for (int n = 1; n <= 6; ++n) {
            // Step n moves n places from the month pillar, wrapping within 1..10 for stems and
            // 1..12 for branches. For example, going backward from stem 1 gives 10, from branch 2
            // gives 1 and then 12, and going forward from branch 12 gives 1.
            EXPECT_EQ(LuckStem(c.d, c.monthGan, n), c.gans[static_cast<std::size_t>(n - 1)]) << c.monthGan << " " << n;
            EXPECT_EQ(LuckBranch(c.d, c.monthZhi, n), c.zhis[static_cast<std::size_t>(n - 1)]) << c.monthZhi << " " << n;
        }
}

TEST(LuckPillars, KnownRuns) {
    // Whole charts through PrintTable: the six stems, branches and ages it writes.
    struct Case {
        unsigned d, m, y;
        int sex;
        std::array<int, 6> gans, zhis;
        std::array<const char*, 6> ages;
    };
    // The cases cover all four pairs of sex and year-stem polarity. A yang-year man and a yin-year
    // woman go forward, and the other two go backward.
    const Case cases[] = {
        // A man of 1924 (stem 1, yang) in the Tiger month (stem 3): forward, from day 20 at 5.
        {20, 2, 1924, 1, {4, 5, 6, 7, 8, 9}, {4, 5, 6, 7, 8, 9}, {"5", "15", "25", "35", "45", "55"}},
        // A woman of 1924 in the Dog month (stem 1): backward, day 8 starts at 0.
        {8, 10, 1924, 2, {10, 9, 8, 7, 6, 5}, {10, 9, 8, 7, 6, 5}, {"0", "10", "20", "30", "40", "50"}},
        // A man of 1925 (stem 2, yin) in the Rat month (stem 5): backward through stem 1 and branch 1.
        {31, 12, 1925, 1, {4, 3, 2, 1, 10, 9}, {12, 11, 10, 9, 8, 7}, {"8", "18", "28", "38", "48", "58"}},
        // A woman of 1925 in the Pig month (stem 4): forward past branch 12.
        {30, 11, 1925, 2, {5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6}, {"2", "12", "22", "32", "42", "52"}},
        // A woman born on 3 May 1980 (stem 7, yang), still in the Dragon month (stem 7): backward, from 1.
        {3, 5, 1980, 2, {6, 5, 4, 3, 2, 1}, {4, 3, 2, 1, 12, 11}, {"1", "11", "21", "31", "41", "51"}},
    };
    constexpr std::array<WidgetId, 6> gan{WidgetId::Label_Tgan1, WidgetId::Label_Tgan2, WidgetId::Label_Tgan3,
                                          WidgetId::Label_Tgan4, WidgetId::Label_Tgan5, WidgetId::Label_Tgan6};
    constexpr std::array<WidgetId, 6> zhi{WidgetId::Label_Tzhi1, WidgetId::Label_Tzhi2, WidgetId::Label_Tzhi3,
                                          WidgetId::Label_Tzhi4, WidgetId::Label_Tzhi5, WidgetId::Label_Tzhi6};
    constexpr std::array<WidgetId, 6> age{WidgetId::Label_Age1, WidgetId::Label_Age2, WidgetId::Label_Age3,
                                          WidgetId::Label_Age4, WidgetId::Label_Age5, WidgetId::Label_Age6};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.d) + "." + std::to_string(c.m) + "." + std::to_string(c.y));
        RecordingView v;
        // StateFor takes day, month, year, hour and sex.
        PrintTable(StateFor(c.d, c.m, c.y, 1, c.sex), v);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(v.Text(gan[i]), GanTable[static_cast<std::size_t>(c.gans[i] - 1)].label) << i + 1;
            EXPECT_EQ(v.Text(zhi[i]), ZhiTable[static_cast<std::size_t>(c.zhis[i] - 1)].label) << i + 1;
            // Ages step by 10 from the start age that the day of birth gives, as
            // StartAgeByDayOfBirth lists it.
            EXPECT_EQ(v.Text(age[i]), c.ages[i]) << i + 1;
        }
    }
    RecordingView first;
    PrintTable(StateFor(20, 2, 1924, 1, 1), first);
    // Each written text is the label that GanTable or ZhiTable holds for the number.
    EXPECT_EQ(first.Text(WidgetId::Label_Tgan1), "Дин (4) - ИО");
    EXPECT_EQ(first.Text(WidgetId::Label_Tzhi6), "Шэнь (9) - ЯМ");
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
    // Without a direction, an age exists only for days whose age does not depend on direction.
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
    // Forward from month stem 8 and month branch 6: step 1 gives 9/7, step 3 wraps to stem 1, and
    // step 6 reaches branch 12. Day 20 forward gives age 5, so the sixth pillar starts at age 55.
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
    // A sex of 0 gives no direction, so PrintTable writes no label at all.
    EXPECT_TRUE(none.order.empty());
}

}  // namespace
}  // namespace korvilen
