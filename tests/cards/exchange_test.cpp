// Export and import files: our JSON back and forth, hostile files refused
// with the line or field named, CSV as spreadsheets read it.
#include "cards/exchange.h"
#include "cards_support.h"

#include <gtest/gtest.h>

namespace korvilen::cards {
namespace {

using namespace std::chrono;
using test::MakeCard;

// Anna's name holds guillemets, ё, double quotes, a newline and a backslash. Her notes hold CR LF,
// a tab, an emoji and a U+0001 control character. She also has a clock entry with later set and a
// nine-decimal longitude. Boris has 29 February 1924, a leap day, with hour 12 and equal created
// and changed times.
std::vector<Card> SomeCards() {
    Card anna = MakeCard("Анна «Ёжик» \"Ли\"\n\\", {15, 5, 1980, 6, 2}, "Клиенты", "строка 1\r\nстрока 2\t🙂\u0001");
    anna.clock = test::SamaraClock();
    anna.clock->later = true;
    anna.clock->longitude = -73.987654321;
    anna.created = sys_days{2024y / May / 1d} + 9h;
    anna.changed = sys_days{2024y / June / 2d} + 10h + 11min + 12s;
    Card boris = MakeCard("Борис", {29, 2, 1924, 12, 1});
    boris.created = boris.changed = sys_days{2023y / January / 1d};
    return {anna, boris};
}

// The output must begin with the fixed header and a newline, then parse without error. Each card
// keeps its content and both timestamps, and an empty list parses back to no cards.
TEST(ExchangeJson, ComesBackAsItWasWritten) {
    const std::vector<Card> cards = SomeCards();
    const std::string file = CardsToJson(cards);
    EXPECT_TRUE(file.starts_with(R"({"format":"korvilen-cards","version":1,"cards":[)" "\n")) << file;
    const ParsedCards back = ParseCardsJson(file);
    ASSERT_FALSE(back.error) << *back.error;
    ASSERT_EQ(back.cards.size(), cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_TRUE(SameContent(back.cards[i], cards[i]));
        EXPECT_EQ(back.cards[i].created, cards[i].created);
        EXPECT_EQ(back.cards[i].changed, cards[i].changed);
    }
    EXPECT_TRUE(ParseCardsJson(CardsToJson({})).cards.empty());
}

// With these arguments the line starts with the id, and it writes group and notes even when empty.
// Boris has no clock, and no clock key appears.
TEST(ExchangeJson, OneCardALineAsKorvilenChartListsThem) {
    std::string line;
    Card c = SomeCards()[1];
    c.id = 42;
    AppendCardJson(line, c, true);
    EXPECT_EQ(line, R"({"id":42,"name":"Борис","birth":{"day":29,"month":2,"year":1924,"hour":12,"sex":1},)"
                    R"("group":"","notes":"","created":"2023-01-01T00:00:00Z","changed":"2023-01-01T00:00:00Z"})");
}

// The input starts with a UTF-8 byte order mark and has clock null and an id of 5. It omits group,
// notes, created and changed.
TEST(ExchangeJson, KeepsOptionalFieldsOptional) {
    const ParsedCards p = ParseCardsJson(
        "\xEF\xBB\xBF{\"format\":\"korvilen-cards\",\"version\":1,\"cards\":[{\"name\":\"Анна\",\"birth\":"
        "{\"day\":1,\"month\":1,\"year\":1924,\"hour\":1,\"sex\":2},\"clock\":null,\"id\":5}]}");
    ASSERT_FALSE(p.error) << *p.error;
    ASSERT_EQ(p.cards.size(), 1u);
    EXPECT_EQ(p.cards[0].id, 0);  // a file's number is no number of ours
    EXPECT_FALSE(p.cards[0].clock);
    EXPECT_EQ(p.cards[0].group, "");
    // A missing changed takes the created value.
    EXPECT_EQ(p.cards[0].changed, p.cards[0].created);
}

// A file whose one card is `card`.
std::string WithCard(const std::string& card) {
    return "{\"format\":\"korvilen-cards\",\"version\":1,\"cards\":[\n" + card + "\n]}";
}
// This birth and the clock below pass every check, so each bad case differs from a good card in
// one place.
const std::string GoodBirth = R"("birth":{"day":15,"month":5,"year":1980,"hour":6,"sex":2})";
const std::string GoodClock =
    R"("clock":{"date":"1980-05-15","time":"09:30","place":"Самара","zone":"Europe/Samara","longitude":50.15,"later":false})";

// Every case must give an error, no cards at all (nothing partial), and a message containing each
// listed fragment.
TEST(ExchangeJson, RefusesWhatIsNotOursNamingTheLineOrField) {
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> says;  // every one of these is in the message
    } cases[] = {
        {"not JSON", "{\"format\":\n  \"korvilen-cards\",\n  oops}", {"строка 3, столбец 3", "не JSON"}},
        {"cut short", WithCard("{\"name\":\"Анна\","), {"строка 3", "не JSON"}},
        {"invalid UTF-8", WithCard("{\"name\":\"\xd0\x90\xff\"," + GoodBirth + "}"), {"строка 2, столбец 11", "не JSON"}},
        {"a UTF-16 surrogate alone", WithCard(R"({"name":"\ud800",)" + GoodBirth + "}"), {"строка 2", "не JSON"}},
        {"not an object", "[1,2,3]", {"это не картотека"}},
        {"another program's JSON", R"({"people":[]})", {"«format»", "не картотека"}},
        {"a newer version", R"({"format":"korvilen-cards","version":2,"cards":[]})", {"«version»", "более новой"}},
        {"a version of text", R"({"format":"korvilen-cards","version":"1","cards":[]})", {"«version»", "целым"}},
        {"cards not a list", R"({"format":"korvilen-cards","version":1,"cards":{}})", {"«cards»", "списком"}},
        {"an unknown field", R"({"format":"korvilen-cards","version":1,"cards":[],"x":1})", {"«x»"}},
        {"a card that is a number", WithCard("7"), {"карточка 1", "объектом"}},
        {"no name", WithCard("{" + GoodBirth + "}"), {"карточка 1", "«name»", "нет такого поля"}},
        {"a name of blanks", WithCard("{\"name\":\"   \"," + GoodBirth + "}"), {"«name»", "нет имени"}},
        {"a name that is a number", WithCard("{\"name\":5," + GoodBirth + "}"), {"«name»", "строкой"}},
        {"day 32", WithCard(R"({"name":"Анна","birth":{"day":32,"month":5,"year":1980,"hour":6,"sex":2}})"),
         {"карточка 1 («Анна»)", "«birth.day»", "1–31"}},
        {"31 April", WithCard(R"({"name":"Анна","birth":{"day":31,"month":4,"year":1980,"hour":6,"sex":2}})"),
         {"«birth»", "нет в календаре"}},
        {"year 2100", WithCard(R"({"name":"Анна","birth":{"day":1,"month":4,"year":2100,"hour":6,"sex":2}})"),
         {"«birth.year»"}},
        {"a huge number", WithCard(R"({"name":"Анна","birth":{"day":18446744073709551615,"month":4,"year":1980,"hour":6,"sex":2}})"),
         {"«birth.day»", "1–31"}},
        {"a negative hour", WithCard(R"({"name":"Анна","birth":{"day":1,"month":4,"year":1980,"hour":-6,"sex":2}})"),
         {"«birth.hour»"}},
        {"a fractional sex", WithCard(R"({"name":"Анна","birth":{"day":1,"month":4,"year":1980,"hour":6,"sex":1.5}})"),
         {"«birth.sex»", "целым"}},
        {"a clock time 25:00", WithCard("{\"name\":\"Анна\"," + GoodBirth + "," +
                                        R"("clock":{"date":"1980-05-15","time":"25:00","zone":"UTC","longitude":0}})"),
         {"«clock.time»"}},
        {"longitude 200", WithCard("{\"name\":\"Анна\"," + GoodBirth + "," +
                                   R"("clock":{"date":"1980-05-15","time":"09:00","zone":"UTC","longitude":200}})"),
         {"«clock.longitude»"}},
        {"longitude beyond a double", WithCard("{\"name\":\"Анна\"," + GoodBirth + "," +
                                               R"("clock":{"date":"1980-05-15","time":"09:00","zone":"UTC","longitude":1e999}})"),
         {"1e999"}},
        {"a clock date that is not", WithCard("{\"name\":\"Анна\"," + GoodBirth + "," +
                                              R"("clock":{"date":"1980-02-30","time":"09:00","zone":"UTC","longitude":0}})"),
         {"«clock.date»"}},
        {"later as text", WithCard("{\"name\":\"Анна\"," + GoodBirth + "," +
                                   R"("clock":{"date":"1980-05-15","time":"09:00","zone":"UTC","longitude":0,"later":"да"}})"),
         {"«clock.later»"}},
        {"a bad time", WithCard("{\"name\":\"Анна\"," + GoodBirth + ",\"created\":\"вчера\"}"), {"«created»", "вчера"}},
        {"the second card bad", "{\"format\":\"korvilen-cards\",\"version\":1,\"cards\":[{\"name\":\"А\"," + GoodBirth +
                                    "},{\"name\":\"Б\"," + GoodBirth + ",\"group\":[]}]}",
         {"карточка 2 («Б»)", "«group»"}},
        {"deeply nested", std::string(100000, '[') + std::string(100000, ']'), {"вложенность"}},
        {"deeper inside a card", WithCard("{\"name\":\"Анна\"," + GoodBirth + ",\"notes\":[[[[[[[[[[]]]]]]]]]]}"), {"вложенность"}},
        {"too large", std::string(MaxImportBytes + 1, ' '), {"больше 64 МБ"}},
        {"empty", "", {"строка 1, столбец 1", "не JSON"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const ParsedCards p = ParseCardsJson(k.file);
        // ASSERT ends the whole test on failure, which matters because the next line dereferences
        // p.error.
        ASSERT_TRUE(p.error);
        EXPECT_TRUE(p.cards.empty());
        for (const std::string& word : k.says) EXPECT_NE(p.error->find(word), std::string::npos) << *p.error;
    }
    // and the good card of the cases, to show that the cases fail for their own fault
    const ParsedCards good = ParseCardsJson(WithCard("{\"name\":\"Анна\"," + GoodBirth + "," + GoodClock + "}"));
    // gtest builds the streamed message only when the expectation fails, so *good.error is read
    // only when an error is present.
    EXPECT_FALSE(good.error) << *good.error;
}

// The expected CSV has a UTF-8 byte order mark, semicolon separators and CR LF record ends. Fields
// are quoted when they hold quotes, line breaks, semicolons or edge spaces. Text starting with =,
// +, @ or - gets a leading apostrophe.
TEST(ExchangeCsv, OpensInASpreadsheetAsWritten) {
    std::vector<Card> cards = SomeCards();
    cards.push_back(MakeCard("=HYPERLINK(\"http://x\")", {1, 1, 1924, 1, 1}, "+Клиенты", "@SUM(A1)"));
    cards.push_back(MakeCard("-Анна", {1, 1, 1924, 1, 1}, " группа ", "обычные; заметки"));
    const std::string csv = CardsToCsv(cards);
    ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBFИмя;Дата рождения;Время рождения;Пол;Дневной столп;Группа;Заметки;"));
    std::vector<std::string> lines;
    // Records are split by hand, because Anna's notes contain a CR LF inside quotes.
    for (std::size_t at = 0; at < csv.size();) {
        // Records end in CR LF outside quotes; the notes hold a CR LF of their own.
        std::size_t end = at;
        bool quoted = false;
        while (end < csv.size() && !(!quoted && csv.compare(end, 2, "\r\n") == 0)) quoted ^= csv[end++] == '"';
        lines.push_back(csv.substr(at, end - at));
        // Skips the two-byte CR LF; after the last record, at passes the end and the loop stops.
        at = end + 2;
    }
    // One header line plus the four cards.
    ASSERT_EQ(lines.size(), 5u);
    // Hour 6 shows as the period 9:00—11:00. The longitude -73.987654321 becomes -73,9877: four
    // decimals with a comma. Timestamps are written as "YYYY-MM-DD HH:MM:SS", without T or Z.
    EXPECT_EQ(lines[1],
              "\"Анна «Ёжик» \"\"Ли\"\"\n\\\";15.05.1980;9:00—11:00;Ж;戊子 У Цзы;Клиенты;\"строка 1\r\nстрока 2\t🙂\u0001\";"
              "15.05.1980 9:30;Самара;Europe/Samara;-73,9877;2024-05-01 09:00:00;2024-06-02 10:11:12");
    // Hour 12 shows as 21:00—23:00. Boris has no clock, so the group, notes and four clock columns
    // are empty.
    EXPECT_EQ(lines[2], "Борис;29.02.1924;21:00—23:00;М;" + DayPillarText({29, 2, 1924, 12, 1}) +
                            ";;;;;;;2023-01-01 00:00:00;2023-01-01 00:00:00");
    // Texts that a spreadsheet would take for formulas stay text.
    EXPECT_TRUE(lines[3].starts_with("\"'=HYPERLINK(\"\"http://x\"\")\";1.01.1924;")) << lines[3];
    EXPECT_NE(lines[3].find(";'+Клиенты;'@SUM(A1);"), std::string::npos) << lines[3];
    // A leading minus gets the apostrophe too.
    EXPECT_TRUE(lines[4].starts_with("'-Анна;")) << lines[4];
    // Edge spaces, and a semicolon inside a field, force the field into quotes.
    EXPECT_NE(lines[4].find(";\" группа \";\"обычные; заметки\";"), std::string::npos) << lines[4];
}

}  // namespace
}  // namespace korvilen::cards
