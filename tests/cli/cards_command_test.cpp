// korvilen-chart --cards and --card NAME against a card index in a scratch
// folder: the lines, the chart of a card, the names that match none or
// several, a file it may not read, and that reading writes nothing.
#include "cards/exchange.h"
#include "cards/store.h"
#include "cards_support.h"
#include "command_run.h"

#include <gtest/gtest.h>

namespace korvilen::cli {
namespace {

using cards::test::ListingOf;
using cards::test::MakeCard;
using cards::test::ScratchFolder;

class CardsCommand : public ::testing::Test {
protected:
    CommandRun Run(std::vector<std::string_view> args) {
        MemorySource in("");
        StringSink out, err;
        const cards::Environment env = [this](const char* name) -> std::optional<std::string> {
            if (std::string_view(name) == "XDG_DATA_HOME") return scratch_.Path();
            return std::nullopt;
        };
        const std::optional<int> status = RunCardsCommand(args, out, err, env);
        return {status.value_or(-1), out.text, err.text};
    }
    std::string Path() const { return scratch_ / "korvilen/cards.sqlite"; }

    ScratchFolder scratch_;
};

TEST_F(CardsCommand, NoIndexNoCardsAndNoFile) {
    const CommandRun r = Run({"--cards"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Run({"--card", "Анна"}).status, 1);
    EXPECT_TRUE(ListingOf(scratch_.Path()).empty());
}

TEST_F(CardsCommand, ListsEveryCardAsAJsonLine) {
    cards::CardIndex index(Path());
    cards::Card anna = MakeCard("Анна", {15, 5, 1980, 6, 2}, "Клиенты", "строка\nдругая");
    anna.clock = cards::test::SamaraClock();
    std::string expected;
    for (cards::Card c : {anna, MakeCard("Борис", {1, 1, 1960, 12, 1})}) {
        cards::AppendCardJson(expected, index.Add(c), true);
        expected += '\n';
    }
    index.Close();
    const auto before = ListingOf(scratch_.Path());
    const CommandRun r = Run({"--cards"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected);
    EXPECT_TRUE(r.out.starts_with(R"({"id":1,"name":"Анна","birth":{"day":15,"month":5,"year":1980,"hour":6,"sex":2},"clock":{"date":"1980-05-15","time":"09:30")"));
    EXPECT_EQ(ListingOf(scratch_.Path()), before);
}

TEST_F(CardsCommand, PrintsTheChartOfTheCardANameMeans) {
    cards::CardIndex index(Path());
    index.Add(MakeCard("Пётр Семёнов", {15, 5, 1980, 6, 1}, "Семья", "заметка"));
    index.Add(MakeCard("Анна", {1, 1, 1924, 1, 2}));
    index.Add(MakeCard("Анна Каренина", {2, 2, 1930, 2, 2}));
    index.Add(MakeCard("Анна", {3, 3, 1933, 3, 2}, "Клиенты"));

    // One card: its chart, the same as korvilen-chart prints for its birth.
    const CommandRun text = Run({"--card", "ПЕТР семенов"});
    ASSERT_EQ(text.status, 0) << text.err;
    const CommandRun plain = Command({"15", "5", "1980", "6", "1"});
    EXPECT_EQ(text.out, "Карточка: Пётр Семёнов — 15.05.1980, 9:00—11:00, М, группа «Семья»\nЗаметки: заметка\n\n" + plain.out);
    const CommandRun json = Run({"--json", "--card", "петр"});  // a part of the name
    ASSERT_EQ(json.status, 0) << json.err;
    std::string chart = Command({"--json", "15", "5", "1980", "6", "1"}).out;
    chart.resize(chart.size() - 2);  // its closing brace and line end
    EXPECT_TRUE(json.out.starts_with(chart + ",\"card\":{\"id\":1,\"name\":\"Пётр Семёнов\"")) << json.out;
    EXPECT_TRUE(json.out.ends_with("}}\n"));
    const CommandRun extended = Run({"--card", "петр", "--json", "--extended"});
    EXPECT_NE(extended.out.find("\"extended\":{\"pillars\""), std::string::npos);
    // With --years, the chart in time as for the card's birth, the card still last.
    const CommandRun years = Run({"--card", "петр", "--years", "2020-2021"});
    ASSERT_EQ(years.status, 0) << years.err;
    const std::string byFields = Command({"--years", "2020-2021", "15", "5", "1980", "6", "1"}).out;
    ASSERT_TRUE(byFields.starts_with(plain.out) && byFields.size() > plain.out.size());
    EXPECT_EQ(years.out, text.out + byFields.substr(plain.out.size()));
    const CommandRun yearsJson = Run({"--json", "--years=2020", "--card", "петр"});
    ASSERT_EQ(yearsJson.status, 0) << yearsJson.err;
    std::string chartYears = Command({"--json", "--years", "2020", "15", "5", "1980", "6", "1"}).out;
    chartYears.resize(chartYears.size() - 2);
    EXPECT_TRUE(yearsJson.out.starts_with(chartYears + ",\"card\":{\"id\":1,")) << yearsJson.out;

    // Two of one name, and one whose name only contains it: the two, listed.
    const CommandRun two = Run({"--card", "анна"});
    EXPECT_EQ(two.status, 1);
    EXPECT_EQ(two.out, "");
    EXPECT_NE(two.err.find("несколько карточек (2)"), std::string::npos) << two.err;
    EXPECT_NE(two.err.find("\n  Анна — 1.01.1924, 0:00—1:00, Ж\n"), std::string::npos) << two.err;
    EXPECT_NE(two.err.find("\n  Анна — 3.03.1933, 3:00—5:00, Ж, группа «Клиенты»\n"), std::string::npos) << two.err;
    EXPECT_EQ(two.err.find("Каренина"), std::string::npos);
    EXPECT_EQ(Run({"--card", "Каренина"}).status, 0);
    const CommandRun none = Run({"--card", "Вера"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("нет карточки «Вера»"), std::string::npos) << none.err;
}

// A card entered as a clock time at a place: the chart --clock gives for its
// entry, with the steps, as korvilen-chart --clock prints them.
TEST_F(CardsCommand, AClockCardGivesTheChartOfItsClockTime) {
    cards::CardIndex index(Path());
    cards::Card samara = MakeCard("Самара", {15, 5, 1980, 5, 2});
    samara.clock = cards::test::SamaraClock();  // 9:30 at 50.15° E, Europe/Samara,
    samara.clock->place.clear();                // entered by hand as --clock takes it
    samara.clock->latitude.reset();
    const std::vector<std::string_view> clock{"--clock", "09:30", "--zone", "Europe/Samara", "--longitude", "50.15",
                                              "15", "5", "1980", "2"};
    const CommandRun byClock = Command(clock);
    ASSERT_EQ(byClock.status, 0) << byClock.err;
    // The lists' period the dialog gave, as the card keeps it.
    const std::size_t at = byClock.out.find("Время рождения: ");
    ASSERT_NE(at, std::string::npos);
    for (unsigned h = 1; h <= 12; ++h)
        if (byClock.out.compare(at + 29, HourListText(h).size(), HourListText(h)) == 0) samara.birth.hour = h;
    index.Add(samara);

    const CommandRun text = Run({"--card", "самара"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.err, "");
    EXPECT_TRUE(text.out == "Карточка: Самара — 15.05.1980, " + std::string(HourListText(samara.birth.hour)) +
                                ", Ж\n\n" + byClock.out)
        << text.out.substr(0, 400);
    std::vector<std::string_view> jsonClock = clock;
    jsonClock.insert(jsonClock.begin(), "--json");
    std::string chart = Command(jsonClock).out;
    chart.resize(chart.size() - 2);
    const CommandRun json = Run({"--json", "--card", "Самара"});
    EXPECT_TRUE(json.out.starts_with(chart + ",\"card\":{\"id\":1,")) << json.out;
    EXPECT_NE(json.out.find("\"birth_time\":{\"clock\":\"09:30\""), std::string::npos);

    // Kept with another period than its clock time gives now (a database of
    // another year): the clock time's chart, and a line that says so.
    cards::Card other = samara;
    other.name = "Другая";
    other.birth.hour = samara.birth.hour % 12 + 1;
    index.Add(other);
    const CommandRun differs = Run({"--card", "другая"});
    EXPECT_EQ(differs.status, 0);
    EXPECT_NE(differs.err.find("дает другую карту"), std::string::npos) << differs.err;
    EXPECT_NE(differs.out.find(byClock.out), std::string::npos);
}

TEST_F(CardsCommand, AFileItMayNotReadIsAnErrorWithItsPath) {
    mkdir((scratch_ / "korvilen").c_str(), 0700);
    cards::test::WriteFile(Path(), "not a database, but a letter to a friend");
    const auto before = ListingOf(scratch_.Path());
    for (std::vector<std::string_view> args : {std::vector<std::string_view>{"--cards"}, {"--card", "Анна"}}) {
        const CommandRun r = Run(args);
        EXPECT_EQ(r.status, 3);
        EXPECT_NE(r.err.find("«" + Path() + "»"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("не файл базы данных SQLite"), std::string::npos) << r.err;
    }
    EXPECT_EQ(ListingOf(scratch_.Path()), before);
}

TEST_F(CardsCommand, WrongUsage) {
    for (std::vector<std::string_view> args : {std::vector<std::string_view>{"--card"},
                                               {"--cards", "--card", "x"},
                                               {"--cards", "--json"},
                                               {"--card", "x", "--extended"},
                                               {"--card", "x", "5"},
                                               {"--card", "x", "--years", "1900"},
                                               {"--card", "x", "--years"},
                                               {"--cards", "--years", "2020"},
                                               {"5", "--cards"}}) {
        const CommandRun r = Run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("see korvilen-chart --help"), std::string::npos);
    }
    EXPECT_EQ(Run({"--json", "1", "1", "1924", "1", "1"}).status, -1);  // no card options: the chart's own
}

}  // namespace
}  // namespace korvilen::cli
