// korvilen-chart --clock: the options, the steps before the text, the JSON
// member "birth_time", --later, and the batch of seven fields. (The numbers
// themselves are held against zoneinfo by tools/birth_time_check.py.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/chart_cli.h"
#include "command_run.h"
#include "places/places.h"

namespace korvilen::cli {
namespace {

// The chart korvilen-chart prints for the list values, the same run without --clock.
std::string ChartFor(std::vector<std::string_view> args) { return Command(std::move(args)).out; }

// The expected text is not spelled out: the same entry is built by hand and passed through
// birth_time::Convert and AppendStepsText, so only the last step line is pinned. The sex is given
// as the letter Ж here and as 2 in the "=" form below, and both runs must print the same text.
TEST(Clock, TextBeginsWithTheStepsThenTheChartOfTheirDateAndPeriod) {
    const CommandRun r = Command({"--clock", "07:30", "--zone", "Europe/Moscow", "--longitude", "37.62", "1", "6",
                                 "1985", "\u0416"});
    ASSERT_EQ(r.status, 0) << r.err;
    birth_time::BirthTimeEntry e;
    e.date = std::chrono::year{1985} / 6 / 1;
    e.clock = std::chrono::hours{7} + std::chrono::minutes{30};
    e.zone = "Europe/Moscow";
    e.longitude = 37.62;
    std::string steps;
    birth_time::AppendStepsText(steps, birth_time::Convert(e));
    // The steps place 7:30 in the period 5:00—7:00, which the chart command takes as HOUR 4; hence
    // the 4 passed to ChartFor on the next line.
    EXPECT_TRUE(steps.ends_with("Для карты: 1 июня 1985, 5:00—7:00\n")) << steps;
    EXPECT_EQ(r.out, steps + "\n" + ChartFor({"1", "6", "1985", "4", "2"}));
    // The value written with "=" is the same option.
    EXPECT_EQ(Command({"--clock=07:30", "--zone=Europe/Moscow", "--longitude=37.62", "1", "6", "1985", "2"}).out,
              r.out);
}

TEST(Clock, JsonGainsTheBirthTimeMember) {
    const CommandRun r = Command({"--json", "--clock", "07:30", "--zone", "Europe/Moscow", "--longitude", "37.62",
                                  "1", "6", "1985", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string chart = ChartFor({"--json", "1", "6", "1985", "4", "1"});
    chart.resize(chart.size() - 2);  // its closing brace and line end
    // Worked numbers: MSD is UTC+4, so 07:30 is 03:30 UTC. 37.62° at 4 minutes per degree adds
    // 150.48 min (2:30:29), giving mean solar 06:00:29. The equation of time, printed rounded as
    // 2.3, gives true solar 06:02:46, which lies in 5:00—7:00, hence "hour":4.
    EXPECT_EQ(r.out, chart +
                         ",\"birth_time\":{\"clock\":\"07:30\",\"zone\":\"Europe/Moscow\",\"abbreviation\":\"MSD\","
                         "\"utc_offset_minutes\":240,\"utc\":\"1985-06-01T03:30\",\"longitude\":37.62,"
                         "\"mean_solar\":\"1985-06-01T06:00:29\",\"equation_of_time_minutes\":2.3,"
                         "\"true_solar\":\"1985-06-01T06:02:46\",\"date\":[1,6,1985],\"hour\":4,\"notes\":[]}}\n");
    // With --extended the detailed chart stays the last member.
    const CommandRun extended = Command({"--json", "--extended", "--clock", "07:30", "--zone", "Europe/Moscow",
                                         "--longitude", "37.62", "1", "6", "1985", "1"});
    // The birth_time object closes with "notes":[] and is followed directly by "extended", so
    // birth_time never comes after the detailed chart.
    EXPECT_NE(extended.out.find("\"notes\":[]},\"extended\":{\"pillars\""), std::string::npos) << extended.out;
}

// 23:30 on 30 September 1981 in Moscow happens twice as the clocks go back from MSD to MSK.
// Without --later the first reading is used (UTC+4, 19:30 UTC); with it the second (UTC+3, 20:30
// UTC). The output notes which reading was taken.
TEST(Clock, RepeatedClockTimeTakesItsSecondReadingWithLater) {
    const std::vector<std::string_view> birth = {"--json", "--clock", "23:30", "--zone", "Europe/Moscow",
                                                 "--longitude", "37.62", "30", "9", "1981", "1"};
    const CommandRun first = Command(birth);
    std::vector<std::string_view> later = birth;
    later.insert(later.begin(), "--later");
    const CommandRun second = Command(later);
    EXPECT_NE(first.out.find("\"abbreviation\":\"MSD\",\"utc_offset_minutes\":240,\"utc\":\"1981-09-30T19:30\""),
              std::string::npos);
    EXPECT_NE(second.out.find("\"abbreviation\":\"MSK\",\"utc_offset_minutes\":180,\"utc\":\"1981-09-30T20:30\""),
              std::string::npos);
    EXPECT_NE(first.out.find("Взято первое прохождение"), std::string::npos);
    EXPECT_NE(second.out.find("Взято второе прохождение"), std::string::npos);
}

TEST(Clock, BirthsThatGiveNoChart) {
    // A skipped clock time: text to standard error, JSON with the fields.
    const CommandRun text = Command({"--clock", "0:30", "--zone", "Europe/Moscow", "--longitude", "37.62", "1", "4",
                                     "1981", "1"});
    // A clock time that never happened gives status 1 and an empty standard output, with the whole
    // explanation on standard error.
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out, "");
    EXPECT_EQ(text.err,
              "korvilen-chart: Время 0:30 по часам 1 апреля 1981 в поясе Europe/Moscow не наступало: в 0:00 часы "
              "перевели на 1 ч вперёд (с MSK, UTC+3 на MSD, UTC+4), на 1:00.\n");
    // In JSON form the failure goes to standard output as an object that echoes the seven inputs
    // under "in", and the status is still 1.
    const CommandRun json = Command({"--json", "--clock", "23:30", "--zone", "Asia/Shanghai", "--longitude", "121.47",
                                     "31", "12", "2007", "2"});
    EXPECT_EQ(json.status, 1);
    EXPECT_TRUE(json.out.starts_with("{\"in\":[31,12,2007,\"23:30\",\"Asia/Shanghai\",121.47,2],\"error\":\"Карта "
                                     "пришлась бы на 1 января 2008"))
        << json.out;
    // A zone the database lacks is a bad field, in either form.
    const CommandRun zone = Command({"--json", "--clock", "12:00", "--zone", "Europe/Moskva", "--longitude", "37.62",
                                     "1", "6", "1985", "1"});
    // A zone missing from the database is a bad field (status 1), not wrong usage (2). Even with
    // --json nothing reaches standard output.
    EXPECT_EQ(zone.status, 1);
    EXPECT_EQ(zone.out, "");
    EXPECT_NE(zone.err.find("Europe/Moskva"), std::string::npos);
}

TEST(Clock, PlaceOfTheListGivesItsZoneAndLongitude) {
    // The place list must hold exactly one Самара, or the by-hand comparison below would be
    // ambiguous.
    const std::vector<const places::Place*> samara = places::PlacesNamed("Самара");
    ASSERT_EQ(samara.size(), 1u);
    const std::string zone(samara.front()->zone);
    // std::to_string prints six decimals, so this also checks that a longer longitude string is
    // read as the same value.
    const std::string longitude = std::to_string(samara.front()->longitude);
    const CommandRun byHand =
        Command({"--clock", "7:30", "--zone", zone, "--longitude", longitude, "1", "6", "1985", "1"});
    const CommandRun byPlace = Command({"--clock", "7:30", "--place", "Самара", "1", "6", "1985", "1"});
    ASSERT_EQ(byPlace.status, 0) << byPlace.err;
    // The same but for the line that names the place.
    const auto withoutPlace = [](std::string text) {
        // Each text keeps its newline and loses only the place line's text, so every other line
        // must match.
        const std::size_t line = text.find("Место: ");
        return text.erase(line, text.find('\n', line) - line);
    };
    EXPECT_EQ(withoutPlace(byPlace.out), withoutPlace(byHand.out));
    EXPECT_NE(byPlace.out.find("Место: Самара, Самарская обл., Россия — 53°12′ с. ш., 50°09′ в. д.\n"),
              std::string::npos);
    // The Latin spelling finds the same place and gives identical output.
    EXPECT_EQ(Command({"--clock", "7:30", "--place", "samara", "1", "6", "1985", "1"}).out, byPlace.out);

    // A name two places bear is an error listing both by region; the region picks one.
    const CommandRun two = Command({"--clock", "7:30", "--place", "Благовещенск", "1", "6", "1985", "1"});
    // An ambiguous name fails with status 1 and lists every match by region on standard error.
    EXPECT_EQ(two.status, 1);
    EXPECT_EQ(two.out, "");
    EXPECT_NE(two.err.find("Благовещенск, Амурская обл., Россия"), std::string::npos) << two.err;
    EXPECT_NE(two.err.find("Благовещенск, Респ. Башкортостан, Россия"), std::string::npos) << two.err;
    // Text after the comma is matched against the region, here narrowing Благовещенск to the
    // Амурская обл. entry.
    EXPECT_NE(Command({"--clock", "7:30", "--place", "Благовещенск, Амур", "1", "6", "1985", "1"})
                  .out.find("Место: Благовещенск, Амурская обл."),
              std::string::npos);

    // An unknown place is bad input (status 1). Combining --place with --zone is wrong usage
    // (status 2).
    EXPECT_EQ(Command({"--clock", "7:30", "--place", "Нигдеград", "1", "6", "1985", "1"}).status, 1);
    EXPECT_EQ(Command({"--clock", "7:30", "--place", "Самара", "--zone", "Europe/Samara", "1", "6", "1985", "1"})
                  .status,
              2);
}

TEST(Clock, WrongUsage) {
    // Each case is an option combination the command refuses outright: a missing --clock, --zone
    // or --longitude, an extra HOUR field, --later without --clock, or an option left without its
    // value.
    const std::vector<std::vector<std::string_view>> cases = {
        {"--clock", "7:30", "--zone", "Europe/Moscow", "1", "6", "1985", "1"},                       // no longitude
        {"--clock", "7:30", "--longitude", "37.6", "1", "6", "1985", "1"},                           // no zone
        {"--zone", "Europe/Moscow", "--longitude", "37.6", "1", "6", "1985", "4", "1"},              // no clock
        {"--clock", "7:30", "--zone", "Europe/Moscow", "--longitude", "37.6", "1", "6", "1985", "4", "1"},  // HOUR too
        {"--clock", "--zone", "Europe/Moscow", "--longitude", "37.6", "1", "6", "1985", "1"},        // no clock time
        {"--later", "1", "6", "1985", "4", "1"},
        {"--batch", "--clock", "7:30"},
        {"--batch", "--clock", "--zone", "Europe/Moscow"},
        {"--clock", "7:30", "--zone"},
    };
    for (const auto& args : cases) {
        const CommandRun r = Command(args);
        // Wrong usage always means status 2 and an empty standard output.
        EXPECT_EQ(r.status, 2) << args.front() << ' ' << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Bad fields are bad input rather than wrong usage.
    for (const std::string_view clock : {"24:00", "7:5", "7.30", "07:30:00", ":30"}) {
        const CommandRun r =
            Command({"--clock", clock, "--zone", "Europe/Moscow", "--longitude", "37.6", "1", "6", "1985", "1"});
        EXPECT_EQ(r.status, 1) << clock;
        EXPECT_EQ(r.err, "korvilen-chart: HH:MM must be a clock time 0:00..23:59\n") << clock;
    }
    // Longitudes out of ±180, written with a comma, non-numeric, nan or inf are all rejected as
    // bad input.
    for (const std::string_view lon : {"181", "37,6", "east", "nan", "inf"}) {
        const CommandRun r =
            Command({"--clock", "7:30", "--zone", "Europe/Moscow", "--longitude", lon, "1", "6", "1985", "1"});
        EXPECT_EQ(r.status, 1) << lon;
    }
    // A negative longitude is a value, not an option.
    EXPECT_EQ(Command({"--clock", "12:00", "--zone", "America/New_York", "--longitude", "-74.01", "15", "1", "1990",
                       "1"})
                  .status,
              0);
}

TEST(Clock, BatchOfSevenFields) {
    const std::string input =
        "1 6 1985 07:30 Europe/Moscow 37.62 1\n"
        "\n"
        "1 4 1981 00:30 Europe/Moscow 37.62 2\n"  // skipped: no chart, and no malformed line
        "31 4 1990 12:00 Europe/Moscow 37.62 1\n"  // no such date
        "1 6 1985 07:30 Europe/Moskva 37.62 1\n"  // no such zone
        "1 6 1985 4 1\n"                          // the five fields of the plain batch
        "30 9 1981 23:30 W-SU 37.62 1\r\n";
    const CommandRun r = Command({"--batch", "--clock"}, input);
    // One failed line is enough for status 1, even though the other lines still print their
    // charts.
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> lines;
    // The split relies on every output line ending with '\n'.
    for (std::size_t at = 0; at < r.out.size();) {
        const std::size_t end = r.out.find('\n', at);
        lines.push_back(r.out.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 6u) << r.out;
    const CommandRun single = Command({"--json", "--clock", "07:30", "--zone", "Europe/Moscow", "--longitude", "37.62",
                                       "1", "6", "1985", "1"});
    // A good batch line is byte for byte the single --json run of the same fields.
    EXPECT_EQ(lines[0] + "\n", single.out);
    EXPECT_TRUE(lines[1].starts_with("{\"in\":[1,4,1981,\"00:30\",\"Europe/Moscow\",37.62,2],\"error\":\"Время 0:30"))
        << lines[1];
    EXPECT_EQ(lines[2], "{\"in\":[31,4,1990,\"12:00\",\"Europe/Moscow\",37.62,1],\"error\":\"Даты 31.04.1990 нет в "
                        "календаре.\"}");
    EXPECT_TRUE(lines[3].starts_with("{\"line\":5,\"error\":\"Часового пояса «Europe/Moskva» нет")) << lines[3];
    EXPECT_EQ(lines[4], "{\"line\":6,\"error\":\"expected 7 fields DAY MONTH YEAR HH:MM ZONE LONGITUDE SEX, found 5\"}");
    // The last input ends in \r\n and names the zone by the alias W-SU; it is still read, and
    // takes the first (MSD) reading.
    EXPECT_NE(lines[5].find("\"abbreviation\":\"MSD\""), std::string::npos);

    // --later applies to every batch line. With no failed line the status is 0.
    const CommandRun later = Command({"--batch", "--clock", "--later"}, "30 9 1981 23:30 W-SU 37.62 1\n");
    EXPECT_EQ(later.status, 0);
    EXPECT_NE(later.out.find("\"abbreviation\":\"MSK\""), std::string::npos);
}

}  // namespace
}  // namespace korvilen::cli
