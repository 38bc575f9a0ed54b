// korvilen-chart --years: the chart in time as the last members of a chart's
// JSON object and as a section of the text, in one chart and in the batch;
// the range's forms and its errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/chart_cli.h"
#include "command_run.h"

namespace korvilen::cli {
namespace {

// The members --years adds, from "luck_pillars" to the object's end.
std::string YearsPart(const std::string& line) {
    const std::size_t at = line.find(",\"luck_pillars\":");
    return at == std::string::npos ? "<none>" : line.substr(at);
}

// Unlike output_test's helper, each line keeps its '\n', and a last piece without one is dropped.
// Lines can then be compared directly with Command's output, which ends in a newline.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(text.substr(at, nl + 1 - at));
    return lines;
}

TEST(Years, KnownChartAsTheLastMembers) {
    // 15 May 1980, 9:00-11:00, a woman: 庚申 辛巳 戊子 丁巳, backward from 辛巳,
    // 10 days back to 5 May: 3 years 4 months.
    const CommandRun plain = Command({"--json", "15", "5", "1980", "6", "2"});
    const CommandRun r = Command({"--json", "--years", "2023", "15", "5", "1980", "6", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string tail = YearsPart(r.out);
    // Cutting off the tail and adding "}\n" must give the output without --years. So --years only
    // adds members before the closing brace.
    EXPECT_EQ(r.out.substr(0, r.out.size() - tail.size()) + "}\n", plain.out);
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);

    // The first luck pillar starts at birth plus 3 years 4 months: 15.05.1980 becomes 15.09.1983,
    // and it lasts ten years.
    const char* const firstLuck =
        R"(,"luck_pillars":[{"index":1,"stem":"庚","branch":"辰","from":"1983-09-15","to":"1993-09-15",)"
        R"("age":{"years":3,"months":4},"stem_god":"食神",)"
        R"("relations":[{"kind":"trio","with":"year","pair":"申辰"},{"kind":"trio","with":"day","pair":"子辰"},)"
        R"({"kind":"trio","with":"year","and":"day","pair":"申子辰"}],)"
        R"("ru":{"pillar":"Гэн-Чэнь","stem":"Гэн (7) - ЯМ","branch":"Чэнь (5) - ЯЗ","stem_god":"Бог еды",)"
        R"("age":"3 года 4 мес."}},{"index":2,)";
    const char* const chart =
        R"(],"relations":[{"kind":"combination","a":"year","b":"month","pair":"巳申"},)"
        R"({"kind":"punishment","a":"year","b":"month","pair":"巳申"},)"
        R"({"kind":"trio","a":"year","b":"day","pair":"申子"},)"
        R"({"kind":"combination","a":"year","b":"hour","pair":"巳申"},)"
        R"({"kind":"punishment","a":"year","b":"hour","pair":"巳申"}],)";
    // Luck pillar 4 on 4 February 2023, pillar 5 from 15 September.
    const char* const year2023 =
        R"("years":[{"year":2023,"stem":"癸","branch":"卯","start":"2023-02-04","start_exact":false,)"
        R"("stem_god":"正财","hidden":[{"stem":"乙","god":"正官","ru":{"stem":"И (2) - ИД","god":"Прямой чиновник"}}],)"
        R"("luck_pillar":4,"next_luck_pillar":5,)"
        R"("relations":[{"kind":"punishment","with":"day","pair":"子卯"},)"
        R"({"kind":"stem_combination","with":"day","pair":"戊癸"},)"
        R"({"kind":"stem_clash","with":"hour","pair":"丁癸"},{"kind":"stem_clash","with":"luck","pair":"丁癸"},)"
        R"({"kind":"punishment","with":"next_luck","pair":"子卯"}],)"
        R"("ru":{"pillar":"Гуй-Мао","stem":"Гуй (10) - ИВ","branch":"Мао (4) - ИД","stem_god":"Прямое богатство",)"
        R"("start":"около 4 февраля"}}]})"
        "\n";
    // The tail must begin with the first pillar. The chart's own relations follow the pillar
    // array, and the year list ends the object.
    EXPECT_EQ(tail.rfind(firstLuck, 0), 0u) << tail;
    EXPECT_NE(tail.find(chart), std::string::npos) << tail;
    EXPECT_TRUE(tail.ends_with(std::string(chart) + year2023)) << tail;
    // With ten years per pillar, pillar 8 starts 1983 + 7 × 10 = 2053.
    EXPECT_NE(tail.find(R"({"index":8,"stem":"癸","branch":"酉","from":"2053-09-15","to":"2063-09-15",)"),
              std::string::npos);
}

TEST(Years, AYearOfTheTableBeginsOnItsDay) {
    // Here the range is given in the "=" form. 1980's start is exact, and the next year follows in
    // the same list.
    const CommandRun r = Command({"--json", "--years=1980-1981", "15", "5", "1980", "6", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"({"year":1980,"stem":"庚","branch":"申","start":"1980-02-05","start_exact":true,)"),
              std::string::npos);
    EXPECT_NE(r.out.find(R"("start":"5 февраля"}},{"year":1981,)"), std::string::npos);
    // Born within the year, before the first luck pillar: none in force.
    EXPECT_NE(r.out.find(R"("luck_pillar":0,"next_luck_pillar":0,)"), std::string::npos);
}

TEST(Years, TheRangeAndItsErrors) {
    struct Case {
        std::vector<std::string_view> args;
        int status;
    };
    // The range must lie within 1924..2100, with FROM no later than TO. A single year or an equal
    // pair is accepted, and so is the "=" form. Open ends, letters, an empty value and an upper
    // bound of 2101 give status 2. A bare --years is followed by "--json", which is not a range.
    const Case cases[] = {
        {{"--years", "1924-2100"}, 0},
        {{"--years", "2100"}, 0},
        {{"--years=2026"}, 0},
        {{"--years", "2020-2020"}, 0},
        {{"--years"}, 2},  // the range is missing
        {{"--years", "1923-2000"}, 2},
        {{"--years", "2000-2101"}, 2},
        {{"--years", "2030-2020"}, 2},
        {{"--years", "2020-"}, 2},
        {{"--years", "-2020"}, 2},
        {{"--years", "20x0"}, 2},
        {{"--years="}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> args = c.args;
        for (std::string_view f : {"--json", "15", "5", "1980", "6", "2"}) args.push_back(f);
        const CommandRun r = Command(args);
        // The last argument of the case is shown, which is the range text or --years itself.
        EXPECT_EQ(r.status, c.status) << c.args.back() << ": " << r.err;
        if (c.status == 2) {
            EXPECT_TRUE(r.out.empty());
            EXPECT_NE(r.err.find("--years takes FROM-TO or YEAR within 1924-2100"), std::string::npos) << r.err;
        }
    }
    // --years=2026 is --years 2026.
    EXPECT_EQ(Command({"--json", "--years=2026", "15", "5", "1980", "6", "2"}).out,
              Command({"--json", "--years", "2026", "15", "5", "1980", "6", "2"}).out);
}

TEST(Years, BatchLinesAreTheCommandsLines) {
    const std::string input = "23 12 2005 5 1\n31 4 1990 1 1\nnope\n15 5 1980 6 2\n";
    for (const bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "--extended" : "");
        std::vector<std::string_view> batch{"--batch", "--years", "2020-2030"};
        if (extended) batch.push_back("--extended");
        const CommandRun r = Command(batch, input);
        EXPECT_EQ(r.status, 1);  // the malformed line
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 4u) << r.out;
        const auto one = [extended](std::vector<std::string_view> fields) {
            std::vector<std::string_view> args{"--json", "--years", "2020-2030"};
            if (extended) args.push_back("--extended");
            args.insert(args.end(), fields.begin(), fields.end());
            return Command(args).out;
        };
        EXPECT_EQ(lines[0], one({"23", "12", "2005", "5", "1"}));
        EXPECT_EQ(lines[3], one({"15", "5", "1980", "6", "2"}));
        // An impossible date and a malformed line carry no years.
        EXPECT_EQ(lines[1], Command({"--batch"}, "31 4 1990 1 1\n").out);
        EXPECT_EQ(lines[2].rfind(R"({"line":3,"error":)", 0), 0u) << lines[2];
        // With --extended the detailed chart comes first, the years last.
        if (extended) {
            // With --extended the "extended" member comes before "luck_pillars".
            EXPECT_LT(lines[0].find(",\"extended\":"), lines[0].find(",\"luck_pillars\":"));
        } else {
            EXPECT_EQ(lines[0].find(",\"extended\":"), std::string::npos);
        }
    }
}

TEST(Years, TextSectionAfterTheChart) {
    const CommandRun plain = Command({"23", "12", "2005", "5", "1"});
    const CommandRun r = Command({"--years", "2021-2022", "23", "12", "2005", "5", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The text with --years must start with the whole plain text. The new section only follows it.
    ASSERT_EQ(r.out.rfind(plain.out, 0), 0u);
    const std::string section = r.out.substr(plain.out.size());
    // The pieces must appear in this order. Birth on 23.12.2005 plus 5 years 4 months gives the
    // first pillar's start, 23.04.2011.
    const char* const expected[] = {
        "\nСтолпы удачи по датам (начало по дням: 16 дней — 5 лет 4 мес.)\n",
        "  1   丁亥  Дин-Хай     23.04.2011—23.04.2021   возраст 5 лет 4 мес.\n"
        "      Божество ствола: Семь убийств (七杀)\n"
        "      Столкновение с ветвью дня (巳亥)\n"
        "      Соединение со стволом часа (丁壬)\n",
        "\nОтношения в карте\n"
        "  Тройственный союз ветвей года и дня (巳酉)\n"
        "  Столкновение стволов года и дня (乙辛)\n"
        "  Соединение ветвей года и часа (辰酉)\n"
        "  Тройственный союз ветвей месяца и часа (子辰)\n",
        "\nГоды 2021—2022 (год начинается с начала весны)\n"
        "  2021  辛丑  Синь-Чоу    начало около 4 февраля  столп удачи 1, с 23.04.2021 — 2\n"
        "      Божество ствола: Друг (比肩)\n"
        "      Скрытые стволы: 己 Непрямая печать (偏印), 癸 Бог еды (食神), 辛 Друг (比肩)\n",
        "      Наказание с ветвью столпа удачи 2 (丑戌)\n"
        "      Соединение со стволом столпа удачи 2 (丙辛)\n"
        "      Тройственный союз с ветвями года и дня (巳酉丑)\n"
        "  2022  壬寅",
    };
    std::size_t at = 0;
    for (const char* e : expected) {
        // Each search starts where the previous piece was found, so the pieces must appear in
        // order.
        const std::size_t found = section.find(e, at);
        ASSERT_NE(found, std::string::npos) << e << "\nin\n" << section;
        at = found;
    }
    // Without --years the text has no such section.
    EXPECT_EQ(plain.out.find("Столпы удачи по датам"), std::string::npos);
}

}  // namespace
}  // namespace korvilen::cli
