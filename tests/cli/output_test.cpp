// korvilen-chart's output side: JSON escaping and shape, the batch loop and
// the command line.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "cli/chart_cli.h"
#include "command_run.h"

namespace korvilen::cli {
namespace {

// Splits text at each '\n' and drops the line ends. A last piece with no '\n' after it gets "<no
// line end>" added, so any check of exact lines fails when output lacks its final newline. "a\n"
// gives {"a"}, "a\nb" gives {"a", "b<no line end>"}, and "" gives an empty vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start) + "<no line end>");
            break;
        }
        lines.push_back(text.substr(start, nl - start));
        // Moving past the newline means text that ends in '\n' leaves start equal to size(). The
        // loop then stops without adding an empty last line.
        start = nl + 1;
    }
    return lines;
}

TEST(Json, EscapesWhatJsonRequiresAndKeepsUtf8) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(C:\dir)", R"("C:\\dir")"},
        {"a\nb\tc\rd\be\ff", R"("a\nb\tc\rd\be\ff")"},
        {std::string("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")"},
        {"\x7f/", "\"\x7f/\""},
        {"Год Черной (Вода) Свиньи (5.02.1923—4.02.1924)",
         "\"Год Черной (Вода) Свиньи (5.02.1923—4.02.1924)\""},
    };
    for (const auto& c : cases) {
        // AppendJsonString appends rather than replaces, so each case starts from a new empty
        // string.
        std::string out;
        AppendJsonString(out, c.in);
        EXPECT_EQ(out, c.out);
    }
}

TEST(Json, EscapesAtEveryPositionOfLongerTexts) {
    // The escaper looks at eight bytes at once; put the special byte in every
    // place of a block, next to multi-byte letters.
    for (const char special : {'"', '\\', '\n', '\x1f', '\0'}) {
        // The base text is "Ж", two bytes in UTF-8, then 22 'a', which is 24 bytes. Inserting at 0
        // through 23 puts the special byte before every one of them. At 1 it lands between the two
        // bytes of Ж.
        for (std::size_t at = 0; at < 24; ++at) {
            std::string in = "Ж" + std::string(22, 'a');
            in.insert(at, 1, special);
            // The expected text uses the same rules as the table above, byte by byte. Only the
            // inserted byte is escaped, and the bytes of Ж are copied as they are.
            std::string expected = "\"";
            for (char c : in) {
                if (c == '"') expected += "\\\"";
                else if (c == '\\') expected += "\\\\";
                else if (c == '\n') expected += "\\n";
                else if (c == '\x1f') expected += "\\u001f";
                else if (c == '\0') expected += "\\u0000";
                else expected += c;
            }
            expected += '"';
            std::string out;
            AppendJsonString(out, in);
            // The message gives the byte's value and its offset, so a failure points to the exact
            // place in the block.
            EXPECT_EQ(out, expected) << "byte " << int(special) << " at " << at;
        }
    }
}

// A line error carries the input's line number and the escaped parse message. A date error repeats
// the five fields in the order day, month, year, hour, sex, followed by a fixed message.
TEST(Json, ErrorLines) {
    std::string out;
    AppendLineErrorJson(out, 12, "DAY \"x\" is not a number");
    EXPECT_EQ(out, R"({"line":12,"error":"DAY \"x\" is not a number"})");
    out.clear();
    AppendDateErrorJson(out, ChartInput{31, 4, 1925, 3, 2});
    EXPECT_EQ(out, R"({"in":[31,4,1925,3,2],"error":"Invalid argument to date encode."})");
}

// The JSON object of one widget in a chart line, found by its key.
std::string WidgetJson(const std::string& line, std::string_view name) {
    // Quoting the name and adding ":{" makes only that exact widget name match, not a longer name
    // that contains it.
    const std::string key = "\"" + std::string(name) + "\":{";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return "<missing>";
    // from points at the '{', which is the key's last byte. The value runs to the first '}' after
    // it, so this reads a widget object that holds no '}' of its own. The "<missing>" result makes
    // any comparison fail with a readable value.
    const std::size_t from = at + key.size() - 1;
    return line.substr(from, line.find('}', from) - from + 1);
}

TEST(Json, ChartHasEveryWrittenWidgetInOrder) {
    CollectingView view;
    // Calculate fills the view for one input. AppendChartJson then writes one object: the "in"
    // echo, a "widgets" object and the "element_button" name.
    const ChartInput in{1, 1, 1924, 1, 1};
    ASSERT_TRUE(Calculate(in, view));
    std::string line;
    AppendChartJson(line, in, view);

    // rfind(prefix, 0) == 0 checks that the line starts with prefix. Here the first widget written
    // is Label_YLunarAnimal.
    EXPECT_EQ(line.rfind(R"({"in":[1,1,1924,1,1],"widgets":{"Label_YLunarAnimal":)", 0), 0u) << line;
    EXPECT_TRUE(line.ends_with(R"(},"element_button":"Button_Earth"})")) << line;

    // Each widget id below WrittenWidgetCount must appear, each after the one before. So the
    // widgets follow WidgetId order. previous starts at 0, and no widget can be at offset 0
    // because the object opens with {"in".
    std::size_t previous = 0;
    int coloured = 0;
    for (std::size_t i = 0; i < WrittenWidgetCount; ++i) {
        const auto w = static_cast<WidgetId>(i);
        SCOPED_TRACE(WidgetName(w));
        const std::size_t at = line.find("\"" + std::string(WidgetName(w)) + "\":{");
        ASSERT_NE(at, std::string::npos);
        EXPECT_GT(at, previous);
        previous = at;
        const std::string value = WidgetJson(line, WidgetName(w));
        // Image widgets hold "picture" and all others hold "text". A "color" member is optional
        // and is counted here.
        EXPECT_EQ(value.rfind(IsImage(w) ? R"({"picture":")" : R"({"text":")", 0), 0u) << value;
        if (value.find(R"(,"color":")") != std::string::npos) ++coloured;
    }
    // Four coloured widgets are checked below: both year labels, Label_Element and Label_Elstad. A
    // count of exactly 4 therefore means no other widget carries a colour for this chart.
    EXPECT_EQ(coloured, 4);
    // For 1 January 1924 the lunar year runs from 16.02.1923 and the solar year from 5.02.1923.
    // Both end on 4.02.1924, so the two labels differ only in the start date.
    EXPECT_EQ(WidgetJson(line, "Label_YLunarAnimal"),
              R"x({"text":"Год Черной (Вода) Свиньи (16.02.1923—4.02.1924)","color":"clBlack"})x");
    EXPECT_EQ(WidgetJson(line, "Label_YSolarAnimal"),
              R"x({"text":"Год Черной (Вода) Свиньи (5.02.1923—4.02.1924)","color":"clBlack"})x");
    EXPECT_EQ(WidgetJson(line, "Label_Element"), R"({"text":"ЗЕМЛЯ","color":"clMaroon"})");
    EXPECT_EQ(WidgetJson(line, "Label_Elstad"), R"({"text":"в стадии зарождения","color":"clMaroon"})");
    EXPECT_EQ(WidgetJson(line, "Label_HourGan"), R"({"text":"Цзя (1) - ЯД"})");
    EXPECT_EQ(WidgetJson(line, "Image_Hzhi"), R"({"picture":"ZHI_01"})");
    EXPECT_EQ(WidgetJson(line, "Label_WaterFr"), R"({"text":"4/8 — Вода"})");
    // Only the chart's widgets; the buttons are named by element_button alone.
    EXPECT_EQ(line.find("\"Button_Earth\":"), std::string::npos);
}

TEST(Json, ReusedViewForgetsThePreviousChart) {
    CollectingView view;
    ASSERT_TRUE(Calculate({15, 6, 1980, 5, 1}, view));
    // 31 June does not exist, so Calculate fails. The failure must clear what the previous good
    // chart wrote: no label is left written and no element button is set.
    EXPECT_FALSE(Calculate({31, 6, 1980, 5, 1}, view));
    EXPECT_FALSE(view[WidgetId::Label_YLunarAnimal].written);
    EXPECT_FALSE(view.Button());

    std::string fresh, reused;
    CollectingView other;
    // A new view and the reused view are filled from the same input. Equal JSON means nothing from
    // the earlier charts leaks into a later one.
    ASSERT_TRUE(Calculate({8, 3, 1930, 12, 2}, other));
    AppendChartJson(fresh, {8, 3, 1930, 12, 2}, other);
    ASSERT_TRUE(Calculate({8, 3, 1930, 12, 2}, view));
    AppendChartJson(reused, {8, 3, 1930, 12, 2}, view);
    EXPECT_EQ(fresh, reused);
}

// Runs RunBatch over in-memory input. It gives back the batch's exit status and puts everything
// written to the sink into output.
int Batch(const std::string& input, std::string& output) {
    MemorySource src(input);
    StringSink sink;
    const int status = RunBatch(src, sink);
    output = sink.text;
    return status;
}

TEST(Batch, OneLineOutForEachLineInAndInOrder) {
    // The eleven lines are, in order: a chart, a blank, 29 February 1925, a bad MONTH, a blank
    // with tab and CR, four fields, 3000 digits, 3000 spaces, a CRLF line ending in Ж, six fields,
    // and "M" without a final newline. The two blanks are skipped, which leaves nine answers.
    std::string input = "1 1 1924 1 1\n"
                        "\n"
                        "29 2 1925 6 2\n"
                        "1 one 1924 1 1\n"
                        " \t\r\n"
                        "7 7 1977 7\n" +
                        std::string(3000, '7') + "\n" +
                        std::string(3000, ' ') + "\n" +  // too long to tell blank
                        "31 12 2007 12 \u0416\r\n"
                        "1 1 1924 1 1 extra\n"
                        "29 2 2000 3 M";  // no final line end
    std::string out;
    // The status is 1 because some lines are malformed. An impossible date alone does not change
    // it, as the next test shows.
    EXPECT_EQ(Batch(input, out), 1);
    const std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), 9u) << out;
    // Blank lines give nothing; every other line keeps its number.
    EXPECT_EQ(lines[0].rfind(R"({"in":[1,1,1924,1,1],"widgets":{)", 0), 0u);
    EXPECT_EQ(lines[1], R"({"in":[29,2,1925,6,2],"error":"Invalid argument to date encode."})");
    EXPECT_EQ(lines[2], R"({"line":4,"error":"MONTH is not a number"})");
    EXPECT_EQ(lines[3], R"({"line":6,"error":"expected 5 fields DAY MONTH YEAR HOUR SEX, found 4"})");
    EXPECT_EQ(lines[4], R"({"line":7,"error":"line is longer than 1024 bytes"})");
    EXPECT_EQ(lines[5], R"({"line":8,"error":"line is longer than 1024 bytes"})");
    // The CRLF line parses, and its Ж becomes sex 2 in the echo.
    EXPECT_EQ(lines[6].rfind(R"({"in":[31,12,2007,12,2],"widgets":{)", 0), 0u);
    EXPECT_EQ(lines[7], R"({"line":10,"error":"expected 5 fields DAY MONTH YEAR HOUR SEX, found 6"})");
    EXPECT_EQ(lines[8].rfind(R"({"in":[29,2,2000,3,1],"widgets":{)", 0), 0u);
}

// 31 April and 30 February each give a date error line, yet the status stays 0. Empty input and
// input of only newlines write nothing at all.
TEST(Batch, ImpossibleDatesAndBlankLinesLeaveTheStatusZero) {
    std::string out;
    EXPECT_EQ(Batch("31 4 1999 1 1\n30 2 1980 1 2\n1 1 1924 1 1\n", out), 0);
    EXPECT_EQ(Lines(out).size(), 3u);
    // A file that ends in empty lines, or has blank lines between its charts.
    EXPECT_EQ(Batch("\n31 4 1999 1 1\n \t\n1 1 1924 1 1\r\n\n\n", out), 0);
    EXPECT_EQ(Lines(out).size(), 2u);
    EXPECT_EQ(Batch("", out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(Batch("\n\n", out), 0);
    EXPECT_EQ(out, "");
}

TEST(Batch, LargeInputComesOutWhole) {
    // Many blocks of output: nothing lost or reordered across flushes.
    std::string input;
    // 28 days × 12 months × 12 hours gives 4032 lines. Days 1–28 exist in every month of 1990, so
    // every line is a chart. Odd hours take sex 1 and even hours take sex 2.
    for (unsigned day = 1; day <= 28; ++day)
        for (unsigned month = 1; month <= 12; ++month)
            for (unsigned hour = 1; hour <= 12; ++hour)
                input += std::to_string(day) + " " + std::to_string(month) + " 1990 " +
                         std::to_string(hour) + (hour % 2 ? " 1\n" : " 2\n");
    std::string out;
    EXPECT_EQ(Batch(input, out), 0);
    const std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), 28u * 12 * 12);
    std::size_t i = 0;
    for (unsigned day = 1; day <= 28; ++day)
        for (unsigned month = 1; month <= 12; ++month)
            for (unsigned hour = 1; hour <= 12; ++hour, ++i) {
                const std::string in = "{\"in\":[" + std::to_string(day) + "," + std::to_string(month) +
                                       ",1990," + std::to_string(hour) + (hour % 2 ? ",1]" : ",2]");
                // Each output line must start with the echo of its own input, in input order. It
                // must also end with "\"}", the close of the element_button string.
                ASSERT_EQ(lines[i].rfind(in, 0), 0u) << lines[i].substr(0, 40);
                ASSERT_TRUE(lines[i].ends_with("\"}")) << i;
            }
}

TEST(Batch, WritesWhatEachLineGivesAlone) {
    // Megabytes of output, so it is written in many pieces: nothing lost,
    // doubled or reordered where one piece ends and the next begins.
    std::string input, expected;
    // The expected output is built with the same functions RunBatch uses, one input line at a
    // time. One view is reused across all lines, which relies on the behaviour tested above.
    CollectingView view;
    std::size_t lineNumber = 0;
    for (unsigned i = 0; i < 5000; ++i) {
        // The day runs 1–31 and the month 1–12 in steps of 31 inputs. The year 1924 + i % 84 stays
        // within 1924..2007, so some inputs are impossible dates and give date error lines.
        const ChartInput in{1 + i % 31, 1 + i / 31 % 12, 1924 + i % 84, 1 + i % 12, i % 2 ? 1 : 2};
        input += std::to_string(in.day) + " " + std::to_string(in.month) + " " + std::to_string(in.year) +
                 " " + std::to_string(in.hour) + " " + std::to_string(in.sex) + "\n";
        if (Calculate(in, view))
            AppendChartJson(expected, in, view);
        else
            AppendDateErrorJson(expected, in);
        expected += '\n';
        ++lineNumber;
        // For i = 0, 97, …, 4947, a "bad line" follows the input, which is 52 extra lines. The
        // line number is incremented first so it numbers that line. This makes 5052 lines in all
        // and status 1.
        if (i % 97 == 0) {
            input += "bad line\n";
            AppendLineErrorJson(expected, ++lineNumber, "expected 5 fields DAY MONTH YEAR HOUR SEX, found 2");
            expected += '\n';
        }
    }
    std::string out;
    EXPECT_EQ(Batch(input, out), 1);
    EXPECT_EQ(Lines(out).size(), 5000u + 52u);
    // EXPECT_TRUE on == is used rather than EXPECT_EQ, so a failure does not print megabytes of
    // text.
    EXPECT_TRUE(out == expected);
}

// Gives one line per read and notes how much output there was before each.
class LineByLine final : public ByteSource {
public:
    // The source keeps a reference to the sink that RunBatch writes to, so the sink must outlive
    // it.
    LineByLine(std::vector<std::string> lines, const StringSink& sink) : lines_(std::move(lines)), sink_(sink) {}
    std::size_t Read(char* buf, std::size_t size) override {
        // Before every read, including the last one that returns 0, it records how many lines the
        // sink already holds.
        outputBeforeRead.push_back(Lines(sink_.text).size());
        if (next_ == lines_.size()) return 0;
        const std::string& line = lines_[next_++];
        // Each line must fit in the buffer RunBatch passes in, because it is copied in one piece.
        EXPECT_LE(line.size(), size);
        line.copy(buf, line.size());
        return line.size();
    }
    std::vector<std::size_t> outputBeforeRead;

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    const StringSink& sink_;
};

TEST(Batch, AnswersEachLineBeforeReadingTheNext) {
    // A batch driven line by line through a pipe must not sit on its answers.
    StringSink sink;
    LineByLine src({"1 1 1924 1 1\n", "oops\n", "31 4 1930 1 1\n", "5 5 1955 5 2\n"}, sink);
    EXPECT_EQ(RunBatch(src, sink), 1);
    // Four lines and a final read at end of input make five reads. The counts 0..4 show that the
    // chart, the parse error, the date error and the second chart were each written before the
    // next read.
    EXPECT_EQ(src.outputBeforeRead, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

TEST(Command, OneChartAsText) {
    // Hour 12 is shown as 21:00—23:00, and Ж is read as female. Only substrings are checked, so
    // spacing elsewhere may change.
    const CommandRun r = Command({"5", "2", "1924", "12", "\u0416"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* expected : {
             "Дата рождения: 5 февраля 1924   Время рождения: 21:00—23:00   Пол: Ж\n",
             "Китайский лунный календарь:     Год Зеленой (Дерево) Крысы (5.02.1924—24.01.1925)\n",
             "Китайский солнечный календарь:  Год Зеленой (Дерево) Крысы (5.02.1924—3.02.1925)\n",
             "ЧАС:", "ДЕНЬ:", "МЕСЯЦ:", "ГОД:", "Небесный ствол:", "Земная ветвь:",
             // hour, day, month and year stems with the characters of their pictures
             "\nНебесный ствол:  И (2) - ИД     乙  Цзя (1) - ЯД   甲  Бин (3) - ЯО   丙  Цзя (1) - ЯД   甲\n",
             "\nЗемная ветвь:    Хай (12) - ИВ  亥  Инь (3) - ЯД   寅  Инь (3) - ЯД   寅  Цзы (1) - ЯВ   子\n",
             "Гуа:", "Триграмма:", "Стихия личности:", "Окружающие:",
             "В о з р а с т:", "/8 — Инь", "/8 — Дерево"}) {
        // A failure prints the missing piece and the whole output.
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
    }
    // The pillar table runs hour, day, month, year from left to right.
    EXPECT_LT(r.out.find("ЧАС:"), r.out.find("ДЕНЬ:"));
    EXPECT_LT(r.out.find("ДЕНЬ:"), r.out.find("МЕСЯЦ:"));
    EXPECT_LT(r.out.find("МЕСЯЦ:"), r.out.find("ГОД:"));
}

TEST(Command, JsonAndSexLetters) {
    const CommandRun male = Command({"--json", "10", "10", "1966", "4", "\u041C"});
    // --json may come after the fields, and sex 1 and М give the same bytes.
    const CommandRun maleDigit = Command({"10", "10", "1966", "4", "1", "--json"});
    EXPECT_EQ(male.status, 0);
    EXPECT_EQ(male.out, maleDigit.out);
    EXPECT_EQ(male.out.rfind(R"({"in":[10,10,1966,4,1],"widgets":{)", 0), 0u);
    EXPECT_TRUE(male.out.ends_with("}\n"));
    // The only newline is the last byte, so the JSON is exactly one line.
    EXPECT_EQ(male.out.find('\n'), male.out.size() - 1);  // one line
    const CommandRun female = Command({"--json", "10", "10", "1966", "4", "\u0416"});
    EXPECT_EQ(female.out.rfind(R"({"in":[10,10,1966,4,2],)", 0), 0u);
    // A Latin M, which looks the same as М, gives the same chart.
    const CommandRun latinM = Command({"--json", "10", "10", "1966", "4", "M"});
    EXPECT_EQ(latinM.status, 0) << latinM.err;
    EXPECT_EQ(latinM.out, maleDigit.out);
}

TEST(Command, ErrorsAndExitStatus) {
    // In text mode an impossible date gives status 1, nothing on output, and the message on error
    // output with the program's name before it.
    const CommandRun date = Command({"29", "2", "1925", "1", "1"});
    EXPECT_EQ(date.status, 1);
    EXPECT_EQ(date.out, "");
    EXPECT_EQ(date.err, "korvilen-chart: Invalid argument to date encode.\n");

    // With --json the same kind of date error is written to output as a JSON line, still with
    // status 1.
    const CommandRun dateJson = Command({"--json", "31", "6", "1950", "1", "1"});
    EXPECT_EQ(dateJson.status, 1);
    EXPECT_EQ(dateJson.out, "{\"in\":[31,6,1950,1,1],\"error\":\"Invalid argument to date encode.\"}\n");

    const CommandRun field = Command({"1", "1", "2010", "1", "1"});
    EXPECT_EQ(field.status, 1);
    EXPECT_EQ(field.err, "korvilen-chart: YEAR 2010 is out of range 1924..2007\n");

    // Usage errors give status 2 and point to --help. These are no fields, four or six fields, an
    // unknown option, and --batch together with fields.
    for (const auto& args : std::vector<std::vector<std::string_view>>{
             {}, {"1", "1", "1924", "1"}, {"1", "1", "1924", "1", "1", "1"}, {"--jsn", "1", "1", "1924", "1", "1"},
             {"--batch", "1", "1", "1924", "1", "1"}}) {
        const CommandRun r = Command(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    }
}

// --help speaks the locale's language: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty decides.
TEST(Command, HelpLanguageFromTheLocale) {
    struct Row {
        const char *lcAll, *lcMessages, *lang;
        HelpLanguage expected;
    };
    // Only the language part of the first set value counts. "ru" alone and "ru_UA" select Russian.
    // "C", "en_GB" and "uk_UA" select English, as do no values at all.
    for (const Row& r : std::vector<Row>{
             {nullptr, nullptr, "ru_RU.UTF-8", HelpLanguage::Russian},
             {nullptr, nullptr, "ru", HelpLanguage::Russian},
             {"C", nullptr, "ru_RU.UTF-8", HelpLanguage::English},            // LC_ALL overrides LANG
             {"", nullptr, "ru_RU.UTF-8", HelpLanguage::Russian},             // an empty one counts as unset
             {nullptr, "ru_RU.UTF-8", "en_GB.UTF-8", HelpLanguage::Russian},  // LC_MESSAGES overrides LANG
             {nullptr, "en_GB.UTF-8", "ru_RU.UTF-8", HelpLanguage::English},
             {"ru_UA.UTF-8", "en_GB.UTF-8", "en_GB.UTF-8", HelpLanguage::Russian},
             {nullptr, nullptr, "C.UTF-8", HelpLanguage::English},
             {nullptr, nullptr, nullptr, HelpLanguage::English},
             {nullptr, nullptr, "uk_UA.UTF-8", HelpLanguage::English},
         })
        EXPECT_EQ(HelpLanguageOf(r.lcAll, r.lcMessages, r.lang), r.expected)
            << (r.lcAll ? r.lcAll : "-") << ' ' << (r.lcMessages ? r.lcMessages : "-") << ' ' << (r.lang ? r.lang : "-");
}

// The Russian help says all the English one does: every option, field and
// JSON member of the one is in the other, and the time ranges are the window's.
TEST(Command, RussianHelpMatchesTheEnglish) {
    // RunCommand takes the help language as an argument, so both texts are produced whatever the
    // test's environment holds. --help reads no input, so the source is empty.
    MemorySource none({});
    StringSink en, ru, err;
    const std::string_view args[] = {"--help"};
    ASSERT_EQ(RunCommand(args, none, en, err, HelpLanguage::English), 0);
    ASSERT_EQ(RunCommand(args, none, ru, err, HelpLanguage::Russian), 0);
    EXPECT_EQ(err.text, "");
    EXPECT_EQ(en.text, Command({"--help"}).out);  // English unless asked
    EXPECT_TRUE(ru.text.starts_with("Вызов: korvilen-chart [--json] [--years ОТ-ДО] ДЕНЬ МЕСЯЦ ГОД ЧАС ПОЛ\n")) << ru.text;
    for (const char* expected : {"ДЕНЬ   1–31", "ГОД  1924–2007", "1 = 0:00—1:00", "12 = 21:00—23:00",
                                 "Invalid argument to date encode.", "недопустимые данные для даты", "\u0416"})
        EXPECT_NE(ru.text.find(expected), std::string::npos) << expected;
    // Options (--json) and quoted JSON members ("luck_start") of the English text.
    const std::regex token(R"(--[a-z]+|"[a-z_]+")");
    // Every option and every quoted lowercase JSON name in the English help must appear verbatim
    // in the Russian one. The missing ones are collected into one string so a failure lists them
    // all.
    std::string missing;
    for (auto it = std::sregex_iterator(en.text.begin(), en.text.end(), token); it != std::sregex_iterator(); ++it)
        if (ru.text.find(it->str()) == std::string::npos) missing += ' ' + it->str();
    EXPECT_EQ(missing, "") << "the Russian help lacks what the English one says";
}

TEST(Command, HelpVersionAndBatch) {
    const CommandRun help = Command({"--help"});
    EXPECT_EQ(help.status, 0);
    // Help lists the fields, the options, the year range and Ж.
    for (const char* expected : {"DAY MONTH YEAR HOUR SEX", "--json", "--batch", "--version", "1924-2007", "\u0416"})
        EXPECT_NE(help.out.find(expected), std::string::npos) << expected;

    // The version alone, whatever else the line holds.
    for (const auto& args : std::vector<std::vector<std::string_view>>{{"--version"}, {"--json", "--version", "1"}}) {
        // --version prints only the name and version and exits 0, even with other arguments.
        // KORVILEN_TEST_VERSION is a string literal joined to the text around it.
        const CommandRun version = Command(args);
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, "korvilen-chart " KORVILEN_TEST_VERSION "\n");
        EXPECT_EQ(version.err, "");
    }

    // Command's second argument is given to the program as its input.
    const CommandRun batch = Command({"--batch"}, "1 1 1924 1 1\nnope\n");
    EXPECT_EQ(batch.status, 1);
    const std::vector<std::string> lines = Lines(batch.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], R"({"line":2,"error":"expected 5 fields DAY MONTH YEAR HOUR SEX, found 1"})");
}

}  // namespace
}  // namespace korvilen::cli
