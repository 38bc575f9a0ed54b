// korvilen-chart --extended: the detailed chart as the last member of a
// chart's JSON object, in one chart and in the batch; the output without the
// option is the same as before.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/chart_cli.h"
#include "command_run.h"

namespace korvilen::cli {
namespace {

// The "extended" member of a one-line chart object, up to the object's end.
std::string ExtendedPart(const std::string& line) {
    const std::size_t at = line.find(",\"extended\":");
    return at == std::string::npos ? "<none>" : line.substr(at);
}

TEST(Extended, KnownChartAsTheLastMember) {
    // 23 December 2005, 7:00-9:00, a man: 壬辰 hour, 辛巳 day, 戊子 month, 乙酉 year.
    const CommandRun plain = Command({"--json", "23", "12", "2005", "5", "1"});
    const CommandRun extended = Command({"--json", "--extended", "23", "12", "2005", "5", "1"});
    ASSERT_EQ(extended.status, 0) << extended.err;
    const std::string tail = ExtendedPart(extended.out);
    // Everything before the member is the chart without the option.
    EXPECT_EQ(extended.out.substr(0, extended.out.size() - tail.size()) + "}\n", plain.out);
    EXPECT_EQ(extended.out.find('\n'), extended.out.size() - 1);  // one line

    const char* const year =
        R"("year":{"stem":"乙","branch":"酉","stem_god":"偏财",)"
        R"("hidden":[{"stem":"辛","god":"比肩","ru":{"stem":"Синь (8) - ИМ","god":"Друг"}}],)"
        R"("stage":"临官","nayin":"泉中水",)"
        R"("ru":{"stem":"И (2) - ИД","branch":"Ю (10) - ИМ","stem_god":"Непрямое богатство",)"
        R"("stage":"Вступление в должность","nayin":"Вода источника"}})";
    const char* const dayStart =
        R"("day":{"stem":"辛","branch":"巳","stem_god":"日主",)"
        R"("hidden":[{"stem":"丙","god":"正官","ru":{"stem":"Бин (3) - ЯО","god":"Прямой чиновник"}},)"
        R"({"stem":"庚","god":"劫财","ru":{"stem":"Гэн (7) - ЯМ","god":"Грабитель богатства"}},)"
        R"({"stem":"戊","god":"正印","ru":{"stem":"У (5) - ЯЗ","god":"Прямая печать"}}],)"
        R"("stage":"死","nayin":"白蜡金",)"
        R"("ru":{"stem":"Синь (8) - ИМ","branch":"Сы (6) - ИО","stem_god":"Хозяин дня",)";
    for (const char* expected : {year, dayStart}) EXPECT_NE(tail.find(expected), std::string::npos) << tail;
    // The pillars in the window's order, then the luck start: a man of a yin
    // year runs backward, 16 days to 7 December.
    EXPECT_EQ(tail.rfind(R"(,"extended":{"pillars":{"hour":{"stem":"壬","branch":"辰",)", 0), 0u) << tail;
    EXPECT_LT(tail.find(R"("hour":)"), tail.find(R"("day":)"));
    EXPECT_LT(tail.find(R"("day":)"), tail.find(R"("month":)"));
    EXPECT_LT(tail.find(R"("month":)"), tail.find(R"("year":)"));
    EXPECT_TRUE(tail.ends_with(R"(}},"luck_start":{"days":16,"years":5,"months":4,"ru":"5 лет 4 мес."}}})" "\n"))
        << tail;
}

TEST(Extended, LuckStartInDaysBesideTheStartAge) {
    // A woman born 3 May 1980: 29 days back to 4 April, while the window says 1.
    const CommandRun r = Command({"--json", "--extended", "3", "5", "1980", "7", "\u0416"});
    EXPECT_NE(r.out.find(R"("Label_Age1":{"text":"1"})"), std::string::npos);
    EXPECT_NE(r.out.find(R"("luck_start":{"days":29,"years":9,"months":8,"ru":"9 лет 8 мес."})"),
              std::string::npos)
        << ExtendedPart(r.out);
}

TEST(Extended, BatchLinesAreTheCommandsLines) {
    const std::string input = "23 12 2005 5 1\n29 2 1925 1 1\nnope\n1 1 1924 1 2\n";
    const CommandRun plain = Command({"--batch"}, input);
    const CommandRun extended = Command({"--extended", "--batch"}, input);
    EXPECT_EQ(extended.status, 1);  // the malformed line
    std::vector<std::string> lines, plainLines;
    for (std::size_t at = 0, nl; (nl = extended.out.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(extended.out.substr(at, nl + 1 - at));
    for (std::size_t at = 0, nl; (nl = plain.out.find('\n', at)) != std::string::npos; at = nl + 1)
        plainLines.push_back(plain.out.substr(at, nl + 1 - at));
    ASSERT_EQ(lines.size(), 4u) << extended.out;
    ASSERT_EQ(plainLines.size(), 4u) << plain.out;
    EXPECT_EQ(lines[0], Command({"--json", "--extended", "23", "12", "2005", "5", "1"}).out);
    EXPECT_EQ(lines[3], Command({"--json", "--extended", "1", "1", "1924", "1", "2"}).out);
    // Error lines carry no detailed chart.
    EXPECT_EQ(lines[1], plainLines[1]);
    EXPECT_EQ(lines[2], plainLines[2]);
    // 1 January 1924, a woman of the yin year 1923: forward to 6 January.
    EXPECT_NE(lines[3].find(R"("luck_start":{"days":5,"years":1,"months":8,"ru":"1 год 8 мес."})"),
              std::string::npos);
}

TEST(Extended, TextEndsWithTheDetailedChart) {
    // 23 December 2005, 7:00-9:00, a man: the known chart, below the window's layout.
    const CommandRun r = Command({"23", "12", "2005", "5", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::size_t at = r.out.find("\nПодробная карта\n");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_LT(r.out.find("Столпы удачи\n"), at);
    const std::string detail = r.out.substr(at);
    for (const char* expected : {
             "\nЧАС: 壬辰\n  Небесный ствол и его божество (十神): 壬 Жэнь — Ранящий чиновник (伤官)\n",
             "\nДЕНЬ: 辛巳\n  Небесный ствол и его божество (十神): 辛 Синь — Хозяин дня (日主)\n"
             "  Земная ветвь:                         巳 Сы\n"
             // the day branch's three hidden stems, one under the other
             "  Скрытые стволы (藏干):                丙 Бин — Прямой чиновник (正官)\n"
             "                                        庚 Гэн — Грабитель богатства (劫财)\n"
             "                                        戊 У — Прямая печать (正印)\n"
             "  Стадия жизни ствола дня (十二长生):   Смерть (死)\n"
             "  На Инь (纳音):                        Металл белого воска (白蜡金)\n",
             "\nМЕСЯЦ: 戊子\n", "Рождение (长生)", "Огонь молнии (霹雳火)",
             // stem 5 and branch 7 share the name У; the characters tell them apart
             "  Небесный ствол и его божество (十神): 戊 У — Прямая печать (正印)\n",
             "\nГОД: 乙酉\n", "  Земная ветвь:                         酉 Ю\n",
             "Вступление в должность (临官)", "Вода источника (泉中水)",
             "\nНачало столпов удачи по дням: 16 дней — 5 лет 4 мес. (возраст в главном окне: 5)\n"}) {
        EXPECT_NE(detail.find(expected), std::string::npos) << expected << "\n" << detail;
    }
    EXPECT_TRUE(detail.ends_with(")\n"));
    // The woman of 3 May 1980: the count in days beside the window's 1.
    const CommandRun woman = Command({"3", "5", "1980", "7", "\u0416"});
    EXPECT_NE(woman.out.find("\nНачало столпов удачи по дням: 29 дней — 9 лет 8 мес. (возраст в главном окне: 1)\n"),
              std::string::npos)
        << woman.out;
}

TEST(Extended, TextOfTheCollectedChartEndsWithItsDetailedChart) {
    // The window copies the chart from one detailed calculation.
    const ChartInput in{1, 1, 1924, 1, 2};
    CollectingView view;
    std::optional<DetailedChart> detail;
    ASSERT_TRUE(CalculateDetailed(in, view, detail));
    std::string text;
    AppendChartText(text, in, view, detail);
    EXPECT_NE(text.find("по дням: 5 дней — 1 год 8 мес."), std::string::npos) << text;
}

TEST(Extended, DaysInRussian) {
    const std::vector<std::pair<int, std::string>> cases{
        {0, "0 дней"}, {1, "1 день"}, {2, "2 дня"}, {4, "4 дня"}, {5, "5 дней"}, {11, "11 дней"},
        {14, "14 дней"}, {21, "21 день"}, {22, "22 дня"}, {29, "29 дней"}, {31, "31 день"}};
    for (const auto& [days, text] : cases) EXPECT_EQ(DaysText(days), text);
}

TEST(Extended, OnlyWithJsonOrBatch) {
    const CommandRun text = Command({"--extended", "1", "1", "1924", "1", "1"});
    EXPECT_EQ(text.status, 2);
    EXPECT_EQ(text.out, "");
    EXPECT_EQ(text.err, "korvilen-chart: --extended goes with --json or --batch; see korvilen-chart --help\n");
    const CommandRun date = Command({"--json", "--extended", "31", "6", "1950", "1", "1"});
    EXPECT_EQ(date.status, 1);
    EXPECT_EQ(date.out, "{\"in\":[31,6,1950,1,1],\"error\":\"Invalid argument to date encode.\"}\n");
    const CommandRun help = Command({"--help"});
    for (const char* expected : {"--extended", "\"luck_start\"", "\"stem_god\"", "日主"})
        EXPECT_NE(help.out.find(expected), std::string::npos) << expected;
}

}  // namespace
}  // namespace korvilen::cli
