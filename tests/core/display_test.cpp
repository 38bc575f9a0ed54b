// The display steps: year lines, the catalogue's texts, and a whole calculation.
#include "recording_view.h"

#include <gtest/gtest.h>

namespace korvilen {
namespace {

using test::RecordingView;
using test::StateFor;

// Gan accepts 1 to 10 and Zhi accepts 1 to 12; any other number gives an empty result. A label is
// a name, the number in parentheses, then the polarity letter and the element's code letter.
TEST(Catalogue, LabelsAndPictures) {
    EXPECT_EQ(Gan(10)->label, "Гуй (10) - ИВ");
    EXPECT_EQ(Zhi(12)->label, "Хай (12) - ИВ");
    EXPECT_EQ(Gan(5)->picture, "GAN_05");
    EXPECT_EQ(Zhi(7)->picture, "ZHI_07");
    EXPECT_EQ(Gan(5)->label, "У (5) - ЯЗ");
    EXPECT_EQ(Zhi(7)->label, "У (7) - ЯО");
    EXPECT_FALSE(Gan(0));
    EXPECT_FALSE(Gan(11));
    EXPECT_FALSE(Zhi(0));
    EXPECT_FALSE(Zhi(13));
    // Every label ends in its polarity letter and its element's letter.
    for (long n = 1; n <= 12; ++n) {
        const ZhiRow z = *Zhi(n);
        const std::string code = std::string(PolarityOf(n) == Polarity::Yang ? "Я" : "И") +
                                 std::string(Describe(z.element).codeLetter);
        EXPECT_TRUE(z.label.ends_with(code)) << z.label;
        if (n <= 10) {
            const GanRow g = *Gan(n);
            const std::string gcode = std::string(PolarityOf(n) == Polarity::Yang ? "Я" : "И") +
                                      std::string(Describe(g.element).codeLetter);
            EXPECT_TRUE(g.label.ends_with(gcode)) << g.label;
            // Stems come two to an element: 1 and 2 give element 0, and 9 and 10 give element 4.
            EXPECT_EQ(g.element, static_cast<Element>((n - 1) / 2));
        }
    }
    // The expression gan·100 + zhi packs a pillar into one number: 101 is stem 1 with branch 1,
    // and 1012 is stem 10 with branch 12. The sixty-year cycle makes 1924 and 1984 agree, and also
    // 1923 and 1983.
    for (int y : {1924, 1984}) EXPECT_EQ(YearPillar(y).gan * 100 + YearPillar(y).zhi, 101);
    for (int y : {1923, 1983}) EXPECT_EQ(YearPillar(y).gan * 100 + YearPillar(y).zhi, 1012);
}

TEST(Catalogue, CharactersOfThePictures) {
    std::string stems, branches;
    // The glyphs are joined in table order, so the string's character order is the numbering of
    // the tables.
    for (const GanRow& g : GanTable) stems += g.glyph;
    for (const ZhiRow& z : ZhiTable) branches += z.glyph;
    EXPECT_EQ(stems, "甲乙丙丁戊己庚辛壬癸");
    EXPECT_EQ(branches, "子丑寅卯辰巳午未申酉戌亥");
}

TEST(Catalogue, TextsTooLongForTheirBufferAreRefused) {
    TextBuffer t;
    // This fills the buffer to one character short of Capacity.
    t << std::string(TextBuffer::Capacity - 1, 'x');
    // Two more characters would not fit. The append throws and adds neither character, as the size
    // check on the next line shows.
    EXPECT_THROW(t << "ab", std::length_error);
    EXPECT_EQ(t.view().size(), TextBuffer::Capacity - 1);  // nothing cut in half
    // A single digit fills the buffer exactly, so the second append throws and the buffer ends in
    // "x7".
    t << 7u;
    EXPECT_THROW(t << 7u, std::length_error);
    EXPECT_TRUE(t.view().ends_with("x7"));
}

// Each case holds a date and the expected text and colour of the lunar and solar year labels.
struct LineCase {
    unsigned d, m, y;
    const char* lunar;
    Colour lunarColour;
    const char* solar;
    Colour solarColour;
};

TEST(YearLines, LunarAndSolar) {
    // Each line gives the year's name and the dates of its row. For 30 January 1925, the lunar
    // line is already the Ox of 25.01.1925, while the solar line is still the Rat until 3.02.1925.
    // Earth years are expected in clMaroon.
    const LineCase cases[] = {
        {1, 1, 1924, "Год Черной (Вода) Свиньи (16.02.1923—4.02.1924)", Colour::clBlack,
         "Год Черной (Вода) Свиньи (5.02.1923—4.02.1924)", Colour::clBlack},
        {5, 2, 1924, "Год Зеленой (Дерево) Крысы (5.02.1924—24.01.1925)", Colour::clGreen,
         "Год Зеленой (Дерево) Крысы (5.02.1924—3.02.1925)", Colour::clGreen},
        {30, 1, 1925, "Год Зеленого (Дерево) Быка (25.01.1925—12.02.1926)", Colour::clGreen,
         "Год Зеленой (Дерево) Крысы (5.02.1924—3.02.1925)", Colour::clGreen},
        {1, 2, 1930, "Год Белой (Металл) Лошади (30.01.1930—16.02.1931)", Colour::clWhite,
         "Год Желтой (Земля) Змеи (4.02.1929—3.02.1930)", Colour::clMaroon},
        {1, 3, 1940, "Год Белого (Металл) Дракона (8.02.1940—26.01.1941)", Colour::clWhite,
         "Год Белого (Металл) Дракона (5.02.1940—3.02.1941)", Colour::clWhite},
        {1, 3, 1948, "Год Желтой (Земля) Крысы (10.02.1948—28.01.1949)", Colour::clMaroon,
         "Год Желтой (Земля) Крысы (5.02.1948—3.02.1949)", Colour::clMaroon},
        {1, 3, 1966, "Год Красной (Огонь) Лошади (21.01.1966—8.02.1967)", Colour::clRed,
         "Год Красной (Огонь) Лошади (4.02.1966—3.02.1967)", Colour::clRed},
        {1, 3, 1967, "Год Красного (Огонь) Барана (9.02.1967—29.01.1968)", Colour::clRed,
         "Год Красного (Огонь) Барана (4.02.1967—4.02.1968)", Colour::clRed},
        {1, 2, 1972, "Год Белой (Металл) Свиньи (27.01.1971—14.02.1972)", Colour::clWhite,
         "Год Белой (Металл) Свиньи (4.02.1971—4.02.1972)", Colour::clWhite},
        {2, 2, 1973, "Год Черной (Вода) Крысы (15.02.1972—2.02.1973)", Colour::clBlack,
         "Год Черной (Вода) Крысы (5.02.1972—3.02.1973)", Colour::clBlack},
        {4, 2, 1973, "Год Черного (Вода) Быка (3.02.1973—22.01.1974)", Colour::clBlack,
         "Год Черного (Вода) Быка (4.02.1973—3.02.1974)", Colour::clBlack},
        {1, 3, 1977, "Год Красной (Огонь) Змеи (18.02.1977—6.02.1978)", Colour::clRed,
         "Год Красной (Огонь) Змеи (4.02.1977—3.02.1978)", Colour::clRed},
        {7, 2, 1978, "Год Желтой (Земля) Лошади (7.02.1978—27.01.1979)", Colour::clMaroon,
         "Год Желтой (Земля) Лошади (4.02.1978—3.02.1979)", Colour::clMaroon},
        {1, 3, 1999, "Год Желтого (Земля) Зайца (16.02.1999—4.02.2000)", Colour::clMaroon,
         "Год Желтого (Земля) Зайца (4.02.1999—3.02.2000)", Colour::clMaroon},
        {4, 2, 2004, "Год Зеленой (Дерево) Обезьяны (22.01.2004—8.02.2005)", Colour::clGreen,
         "Год Зеленой (Дерево) Обезьяны (4.02.2004—3.02.2005)", Colour::clGreen},
        {31, 12, 2007, "Год Красной (Огонь) Свиньи (18.02.2007—6.02.2008)", Colour::clRed,
         "Год Красной (Огонь) Свиньи (4.02.2007—3.02.2008)", Colour::clRed},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << "." << c.m << "." << c.y);
        // A fresh view for each case keeps text and colours from carrying over between dates.
        RecordingView v;
        ChartState s = StateFor(c.d, c.m, c.y);
        PrintLunar(s, v);
        PrintSolar(s, v);
        EXPECT_EQ(v.Text(WidgetId::Label_YLunarAnimal), c.lunar);
        EXPECT_EQ(v[WidgetId::Label_YLunarAnimal].colour, c.lunarColour);
        EXPECT_EQ(v.Text(WidgetId::Label_YSolarAnimal), c.solar);
        EXPECT_EQ(v[WidgetId::Label_YSolarAnimal].colour, c.solarColour);
    }
}

TEST(Calculation, StartSelections) {
    RecordingView v;
    // 1 January 1924 lies before both new years, so both year rows are 23. The year pillar is then
    // stem 10 with branch 12, the same pillar the catalogue test gives for 1923.
    const ChartState s = test::Calculate(v, 1, 1, 1924, 1, 1);
    EXPECT_EQ(s.BirthDate, EncodeDate(1924, 1, 1));
    EXPECT_EQ(s.LunarYear, 23u);
    EXPECT_EQ(s.SolarYear, 23u);
    EXPECT_EQ(s.YearGan, 10u);
    EXPECT_EQ(s.YearZhi, 12u);
    const std::pair<WidgetId, const char*> texts[] = {
        {WidgetId::Label_YSolarGan, "Гуй (10) - ИВ"}, {WidgetId::Label_YSolarZhi, "Хай (12) - ИВ"},
        {WidgetId::Label_Mgan, "Цзя (1) - ЯД"},      {WidgetId::Label_Mzhi, "Цзы (1) - ЯВ"},
        {WidgetId::Label_DayGan, "Цзи (6) - ИЗ"},    {WidgetId::Label_DayZhi, "Мао (4) - ИД"},
        {WidgetId::Label_HourGan, "Цзя (1) - ЯД"},   {WidgetId::Label_HourZhi, "Цзы (1) - ЯВ"},
        {WidgetId::Label_Gua, "2 (Земля)"},          {WidgetId::Label_Bagua, "Кунь (Земля)"},
        {WidgetId::Label_Element, "ЗЕМЛЯ"},          {WidgetId::Label_Elstad, "в стадии зарождения"},
    };
    for (const auto& [w, text] : texts) EXPECT_EQ(v.Text(w), text) << WidgetName(w);
    // Picture names use two-digit numbers, so stem 1 is GAN_01 and stem 10 is GAN_10.
    const std::pair<WidgetId, const char*> pictures[] = {
        {WidgetId::Image_YSolarGan, "GAN_10"}, {WidgetId::Image_YSolarZhi, "ZHI_12"},
        {WidgetId::Image_Mgan, "GAN_01"},      {WidgetId::Image_Mzhi, "ZHI_01"},
        {WidgetId::Image_Dgan, "GAN_06"},      {WidgetId::Image_Dzhi, "ZHI_04"},
        {WidgetId::Image_Hgan, "GAN_01"},      {WidgetId::Image_Hzhi, "ZHI_01"},
        {WidgetId::Image_Bagua, "T_KUN"},      {WidgetId::Image1, "GUA_2"},
    };
    for (const auto& [w, name] : pictures) EXPECT_EQ(v.Picture(w), name) << WidgetName(w);
    // The button for the resulting element, Earth here, must be shown.
    EXPECT_TRUE(v[WidgetId::Button_Earth].shown);
}

TEST(Calculation, WritesEveryResultWidgetInOrder) {
    RecordingView v;
    test::Calculate(v, 15, 8, 1966, 7, 2);
    // Each written widget is first written in the order of the widget list, and
    // the month pillar is written twice (inside PrintSolar and by the driver).
    std::vector<WidgetId> first;
    // Only the first write of each widget below WrittenWidgetCount is kept, so the second write of
    // the month pillar does not change the order being checked.
    for (WidgetId w : v.order)
        if (static_cast<std::size_t>(w) < WrittenWidgetCount && std::find(first.begin(), first.end(), w) == first.end())
            first.push_back(w);
    ASSERT_EQ(first.size(), WrittenWidgetCount);
    for (std::size_t i = 0; i < WrittenWidgetCount; ++i) EXPECT_EQ(first[i], static_cast<WidgetId>(i));
    EXPECT_EQ(v[WidgetId::Label_Mgan].writes, 2);
    EXPECT_EQ(v[WidgetId::Image_Mzhi].writes, 2);
    // Colours are set only on the four labels that name a year or the element.
    for (std::size_t i = 0; i < WrittenWidgetCount; ++i) {
        const auto w = static_cast<WidgetId>(i);
        const bool coloured = w == WidgetId::Label_YLunarAnimal || w == WidgetId::Label_YSolarAnimal ||
                              w == WidgetId::Label_Element || w == WidgetId::Label_Elstad;
        EXPECT_EQ(v[w].colour.has_value(), coloured) << WidgetName(w);
        EXPECT_EQ(v[w].picture.has_value(), IsImage(w)) << WidgetName(w);
    }
}

TEST(Calculation, MissingPictureStopsWhereItHappens) {
    RecordingView v;
    // Setting failOn makes the view throw when that picture is requested.
    v.failOn = "GUA_9";  // a woman of solar year 1972 (m = 0) would get Gua 8; a man of 2000 gets 9
    EXPECT_THROW(test::Calculate(v, 1, 3, 2000, 1, 1), std::runtime_error);
    // Everything written before the failing picture must remain: the Gua label and the Bagua
    // picture come earlier. Image1, the element counts and the hour pillar come later, and are
    // never written.
    EXPECT_EQ(v.Text(WidgetId::Label_Gua), "9 (Огонь)");
    EXPECT_EQ(v.Picture(WidgetId::Image_Bagua), "T_LI");
    EXPECT_FALSE(v[WidgetId::Image1].picture);
    EXPECT_FALSE(v[WidgetId::Label_MetalFr].text);
    EXPECT_FALSE(v[WidgetId::Label_HourGan].text);
}

TEST(Calculation, TellsTheViewWhereEachStepBeginsAndEnds) {
    using S = DisplayStep;
    using M = RecordingView::StepMark;
    RecordingView v;
    test::Calculate(v, 15, 8, 1966, 7, 2);
    // Each step has a begin mark and an end mark. The month step is nested inside the solar step,
    // then runs again on its own.
    const std::vector<M> expected{
        {S::Lunar, true}, {S::Lunar, false},
        {S::Solar, true}, {S::Month, true}, {S::Month, false}, {S::Solar, false},  // the month step inside
        {S::Month, true}, {S::Month, false},
        {S::Gua, true}, {S::Gua, false}, {S::ElementFreq, true}, {S::ElementFreq, false},
        {S::YinYangFreq, true}, {S::YinYangFreq, false}, {S::Element, true}, {S::Element, false},
        {S::Table, true}, {S::Table, false}, {S::Day, true}, {S::Day, false}, {S::Hour, true}, {S::Hour, false},
    };
    EXPECT_EQ(v.steps, expected);

    // A step that fails still ends, so a view can give back what it opened for it.
    RecordingView failing;
    failing.failOn = "ZHI_06";  // the month pillar of 15 May 1966 is the Snake
    EXPECT_THROW(test::Calculate(failing, 15, 5, 1966, 1, 1), std::runtime_error);
    const std::vector<M> untilFailure{{S::Lunar, true}, {S::Lunar, false}, {S::Solar, true},
                                      {S::Month, true}, {S::Month, false}, {S::Solar, false}};
    EXPECT_EQ(failing.steps, untilFailure);
}

// A solar year of 0 has no row. PrintSolar then writes no year labels and leaves YearGan as it
// was, but it still writes the month pillar.
TEST(Calculation, SolarYearOutOfRangeWritesOnlyTheMonth) {
    ChartState s = StateFor(10, 10, 1966);
    s.SolarYear = 0;
    s.YearGan = 3;
    RecordingView v;
    PrintSolar(s, v);
    EXPECT_EQ(s.YearGan, 3u);
    EXPECT_FALSE(v[WidgetId::Label_YSolarGan].text);
    EXPECT_TRUE(v[WidgetId::Label_Mgan].text);
    RecordingView lunar;
    // The last lunar row in the boundary cases is 107 (31 December 2007), so 108 lies beyond the
    // table and PrintLunar writes nothing at all.
    s.LunarYear = 108;
    PrintLunar(s, lunar);
    EXPECT_TRUE(lunar.order.empty());
}

// Two calculations of the leap day 29 February 1924 on separate views must match in every field of
// every widget and in the order of writes.
TEST(Calculation, RepeatsExactly) {
    RecordingView a, b;
    test::Calculate(a, 29, 2, 1924, 5, 2);
    test::Calculate(b, 29, 2, 1924, 5, 2);
    for (std::size_t i = 0; i < WidgetCount; ++i) {
        EXPECT_EQ(a.widgets[i].text, b.widgets[i].text);
        EXPECT_EQ(a.widgets[i].colour, b.widgets[i].colour);
        EXPECT_EQ(a.widgets[i].picture, b.widgets[i].picture);
        EXPECT_EQ(a.widgets[i].shown, b.widgets[i].shown);
    }
    EXPECT_EQ(a.order, b.order);
}

}  // namespace
}  // namespace korvilen
