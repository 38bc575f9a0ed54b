// A birth as a clock time at a place: the zone's offset and its changes, the
// equation of time, the period from true solar time and the notes, through
// the core's Convert. (tools/birth_time_check.py holds korvilen-chart's
// answers against Python's zoneinfo and a second equation-of-time formula
// over many more births.)
#include "birth_time/birth_time.h"
#include "birth_time/period.h"
#include "birth_time/solar_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace korvilen::birth_time {
namespace {

using namespace std::chrono;

BirthTimeEntry Entry(year_month_day date, minutes clock, std::string zone, double longitude) {
    BirthTimeEntry e;
    e.date = date;
    e.clock = clock;
    e.zone = std::move(zone);
    e.longitude = longitude;
    return e;
}

local_seconds At(year_month_day date, seconds timeOfDay) { return local_days{date} + timeOfDay; }

bool HasNote(const std::vector<Note>& notes, NoteKind kind) {
    return std::ranges::any_of(notes, [kind](const Note& n) { return n.kind == kind; });
}

const Note& NoteOf(const std::vector<Note>& notes, NoteKind kind) {
    const auto it = std::ranges::find_if(notes, [kind](const Note& n) { return n.kind == kind; });
    if (it == notes.end()) throw std::runtime_error("no such note");
    return *it;
}

ErrorKind ErrorOf(const BirthTimeEntry& e, std::string* message = nullptr) {
    try {
        Convert(e);
    } catch (const BirthTimeError& error) {
        if (message) *message = error.what();
        return error.Kind();
    }
    ADD_FAILURE() << "converted without an error";
    return ErrorKind::BadDate;
}

// The example of korvilen-chart's --help: Moscow, summer time, every step.
TEST(BirthTimeTest, MoscowSummerBirthStepByStep) {
    const BirthTimeResult r = Convert(Entry(1985y / June / 1, hours{7} + minutes{30}, "Europe/Moscow", 37.62));
    EXPECT_EQ(r.abbreviation, "MSD");
    EXPECT_EQ(r.zoneTime, ZoneTime::Summer);
    EXPECT_EQ(r.utcOffset, hours{4});
    EXPECT_EQ(r.utc, sys_days{1985y / June / 1} + hours{3} + minutes{30});
    EXPECT_EQ(r.meanSolarOffset, seconds{9029});  // 37.62 x 240 s = 2 h 30 min 28.8 s
    EXPECT_NEAR(r.equationOfTimeMinutes, 2.28, 0.02);  // Meeus 28.1 through the right ascension: 2.284
    EXPECT_EQ(r.trueSolar, At(1985y / June / 1, hours{6} + minutes{2} + seconds{46}));
    EXPECT_EQ(r.date, 1985y / June / 1);
    EXPECT_EQ(r.hourPosition, 3);  // 5:00—7:00
    EXPECT_TRUE(r.notes.empty());
    EXPECT_EQ(ChartInputOf(r, 2), (ChartInput{1, 6, 1985, 4, 2}));

    std::string text;
    AppendStepsText(text, r);
    EXPECT_EQ(text,
              "Дата и время по часам: 1 июня 1985, 7:30\n"
              "Место: 37°37′ в. д.\n"
              "Часовой пояс: Europe/Moscow: MSD — летнее время, UTC+4\n"
              "Всемирное время (UTC): 1 июня 1985, 3:30\n"
              "Среднее солнечное время: 1 июня 1985, 6:00:29 (UTC + 2 ч 30 мин 29 с)\n"
              "Уравнение времени: +2,3 мин\n"
              "Истинное солнечное время: 1 июня 1985, 6:02:46\n"
              "Для карты: 1 июня 1985, 5:00—7:00\n");
}

TEST(BirthTimeTest, PlaceWestOfGreenwichAndItsCoordinates) {
    BirthTimeEntry e = Entry(1990y / January / 15, hours{12}, "America/New_York", -74.006);
    e.place = "Нью-Йорк, США";
    e.latitude = 40.7128;
    const BirthTimeResult r = Convert(e);
    EXPECT_EQ(r.abbreviation, "EST");
    EXPECT_EQ(r.utcOffset, -hours{5});
    EXPECT_EQ(r.meanSolarOffset, -seconds{17761});  // 4 h 56 min 1.44 s behind UTC
    EXPECT_EQ(r.meanSolar, At(1990y / January / 15, hours{12} + minutes{3} + seconds{59}));
    EXPECT_NEAR(r.equationOfTimeMinutes, -9.47, 0.02);  // Meeus 28.1 through the right ascension: -9.476
    EXPECT_EQ(r.hourPosition, 6);  // 11:00—13:00
    const std::vector<Step> steps = Steps(r);
    EXPECT_EQ(steps[1].value, "Нью-Йорк, США — 40°43′ с. ш., 74°00′ з. д.");
    EXPECT_EQ(steps[2].value, "America/New_York: EST — стандартное время, UTC−5");
    EXPECT_EQ(steps[4].value, "15 января 1990, 12:03:59 (UTC − 4 ч 56 мин 1 с)");
}

TEST(BirthTimeTest, TownMeanTimeBeforeTheZonesKeptWholeHours) {
    const BirthTimeResult r = Convert(Entry(1924y / January / 10, hours{12}, "Asia/Tashkent", 69.24));
    EXPECT_EQ(r.abbreviation, "LMT");
    EXPECT_EQ(r.zoneTime, ZoneTime::LocalMean);
    EXPECT_EQ(r.utcOffset, hours{4} + minutes{37} + seconds{11});
    EXPECT_EQ(Steps(r)[3].value, "10 января 1924, 7:22:49");  // UTC with its seconds
}

// Moscow's clock changes named in the help; the tools/ check walks all of
// them from the database.
TEST(BirthTimeTest, SkippedClockTimesAreErrorsNamingTheChange) {
    struct Case {
        year_month_day date;
        minutes clock;
        std::string_view change;
        local_seconds lastBefore;  // the last clock minute before the change, and the first after it
        local_seconds firstAfter;
    };
    const Case cases[] = {
        {1981y / April / 1, minutes{30}, "в 0:00 часы перевели на 1 ч вперёд (с MSK, UTC+3 на MSD, UTC+4), на 1:00",
         At(1981y / March / 31, hours{23} + minutes{59}), At(1981y / April / 1, hours{1})},
        // Summer time of 1984 began on 1 April, a Sunday, not on the last Sunday of March.
        {1984y / April / 1, minutes{59}, "в 0:00 часы перевели на 1 ч вперёд (с MSK, UTC+3 на MSD, UTC+4), на 1:00",
         At(1984y / March / 31, hours{23} + minutes{59}), At(1984y / April / 1, hours{1})},
        {1985y / March / 31, hours{2}, "в 2:00 часы перевели на 1 ч вперёд (с MSK, UTC+3 на MSD, UTC+4), на 3:00",
         At(1985y / March / 31, hours{1} + minutes{59}), At(1985y / March / 31, hours{3})},
    };
    const auto entryAt = [](local_seconds t) {
        const local_days day = floor<days>(t);
        return Entry(year_month_day{day}, duration_cast<minutes>(t - day), "Europe/Moscow", 37.62);
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(ErrorOf(Entry(c.date, c.clock, "Europe/Moscow", 37.62), &message), ErrorKind::SkippedTime);
        EXPECT_NE(message.find(c.change), std::string::npos) << message;
        EXPECT_NE(message.find("Europe/Moscow"), std::string::npos) << message;
        EXPECT_EQ(Convert(entryAt(c.lastBefore)).abbreviation, "MSK");
        EXPECT_EQ(Convert(entryAt(c.firstAfter)).abbreviation, "MSD");
        EXPECT_EQ(Convert(entryAt(c.firstAfter)).utc - Convert(entryAt(c.lastBefore)).utc, minutes{1});
    }
}

TEST(BirthTimeTest, RepeatedClockTimeTakesTheEarlierReadingUnlessAskedForTheLater) {
    BirthTimeEntry e = Entry(1981y / September / 30, hours{23} + minutes{30}, "Europe/Moscow", 37.62);
    const BirthTimeResult first = Convert(e);
    EXPECT_EQ(first.abbreviation, "MSD");
    EXPECT_EQ(first.utcOffset, hours{4});
    EXPECT_TRUE(HasNote(first.notes, NoteKind::RepeatedEarlier));
    EXPECT_NE(NoteOf(first.notes, NoteKind::RepeatedEarlier)
                  .text.find("в 0:00 1 октября 1981 часы перевели на 1 ч назад (с MSD, UTC+4 на MSK, UTC+3), на 23:00"),
              std::string::npos);

    e.later = true;
    const BirthTimeResult second = Convert(e);
    EXPECT_EQ(second.abbreviation, "MSK");
    EXPECT_EQ(second.utc - first.utc, hours{1});
    EXPECT_TRUE(HasNote(second.notes, NoteKind::RepeatedLater));
    EXPECT_FALSE(HasNote(second.notes, NoteKind::RepeatedEarlier));

    // An ordinary clock time has one reading, asked for the later or not.
    e.clock = hours{22} + minutes{59};
    EXPECT_EQ(Convert(e).abbreviation, "MSD");
    EXPECT_FALSE(HasNote(Convert(e).notes, NoteKind::RepeatedLater));
}

TEST(BirthTimeTest, EntriesThatCannotBeConverted) {
    struct Case {
        BirthTimeEntry entry;
        ErrorKind kind;
    };
    const Case cases[] = {
        {Entry(1990y / April / 31, hours{12}, "Europe/Moscow", 37.62), ErrorKind::BadDate},
        {Entry(1990y / April / 30, hours{24}, "Europe/Moscow", 37.62), ErrorKind::BadClock},
        {Entry(1990y / April / 30, -minutes{1}, "Europe/Moscow", 37.62), ErrorKind::BadClock},
        {Entry(1990y / April / 30, hours{12}, "Europe/Moskva", 37.62), ErrorKind::UnknownZone},
        {Entry(1990y / April / 30, hours{12}, "", 37.62), ErrorKind::UnknownZone},
        // The computer's own zone is no birthplace's.
        {Entry(1990y / April / 30, hours{12}, "localtime", 37.62), ErrorKind::UnknownZone},
        {Entry(1990y / April / 30, hours{12}, "Europe/Moscow", 180.5), ErrorKind::BadLongitude},
        {Entry(1990y / April / 30, hours{12}, "Europe/Moscow", std::numeric_limits<double>::quiet_NaN()),
         ErrorKind::BadLongitude},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.entry), c.kind) << c.entry.zone;
    // The old aliases are still the same zones.
    EXPECT_EQ(Convert(Entry(1990y / April / 30, hours{12}, "W-SU", 37.62)).abbreviation, "MSD");
    EXPECT_EQ(Convert(Entry(1990y / April / 30, hours{12}, "Europe/Kiev", 30.52)).utcOffset, hours{4});
    // A name that is not UTF-8 (a batch line can hold any bytes) is quoted
    // with its broken byte replaced, so the message stays valid UTF-8.
    std::string message;
    EXPECT_EQ(ErrorOf(Entry(1990y / April / 30, hours{12}, "Europe/Mos\xE3va", 37.62), &message),
              ErrorKind::UnknownZone);
    EXPECT_NE(message.find("«Europe/Mos\uFFFDva»"), std::string::npos) << message;
    EXPECT_EQ(ErrorOf(Entry(1990y / April / 30, hours{12}, "Москва", 37.62), &message), ErrorKind::UnknownZone);
    EXPECT_NE(message.find("«Москва»"), std::string::npos) << message;
}

// The chart's date must stay within the tables after the correction.
TEST(BirthTimeTest, DateOutsideTheRangeAfterTheCorrection) {
    std::string message;
    // 23:30 in Shanghai on the last day: true solar 23:33, the next date.
    EXPECT_EQ(ErrorOf(Entry(2007y / December / 31, hours{23} + minutes{30}, "Asia/Shanghai", 121.47), &message),
              ErrorKind::OutOfRange);
    EXPECT_NE(message.find("1 января 2008"), std::string::npos) << message;
    // 0:10 on the first day, far west of the zone's meridian: 31 December 1923.
    EXPECT_EQ(ErrorOf(Entry(1924y / January / 1, minutes{10}, "Asia/Shanghai", 100.0)), ErrorKind::OutOfRange);
    // The same clock time a day earlier gives the last chart of the range.
    const BirthTimeResult r = Convert(Entry(2007y / December / 30, hours{23} + minutes{30}, "Asia/Shanghai", 121.47));
    EXPECT_EQ(r.date, 2007y / December / 31);
    EXPECT_EQ(r.hourPosition, 0);
}

// True solar 23:00-24:00 on an ordinary day: the next date, the Rat hour,
// and the chart of the school that keeps the date named in a note.
TEST(BirthTimeTest, LateRatHourMovesToTheNextDayAndNamesTheOtherSchool) {
    const Period p = PeriodOf(At(1980y / May / 15, hours{23} + minutes{30}));
    EXPECT_EQ(p.date, 1980y / May / 16);
    EXPECT_EQ(p.position, 0);
    const std::vector<Note> notes = PeriodNotes(At(1980y / May / 15, hours{23} + minutes{30}), p);
    const std::string& text = NoteOf(notes, NoteKind::OtherMidnightSchool).text;
    // This program: 16 May, day 己丑 and its Rat hour 甲子; the other school:
    // day 戊子 of 15 May with the same hour 甲子, the next day's Rat hour.
    EXPECT_NE(text.find("16 мая 1980, 0:00—1:00, день 己丑 (Цзи Чоу), час 甲子 (Цзя Цзы)."), std::string::npos)
        << text;
    EXPECT_NE(text.find("день остаётся прежним — 15 мая 1980, 戊子 (У Цзы), а час тот же — 甲子 (Цзя Цзы)"),
              std::string::npos)
        << text;
    EXPECT_FALSE(HasNote(notes, NoteKind::NearBoundary));

    // Through Convert: 23:30 in Shanghai at the zone's meridian.
    const BirthTimeResult r = Convert(Entry(1980y / May / 15, hours{23} + minutes{30}, "Asia/Shanghai", 120.0));
    EXPECT_EQ(ChartInputOf(r, 1), (ChartInput{16, 5, 1980, 1, 1}));
    EXPECT_TRUE(HasNote(r.notes, NoteKind::OtherMidnightSchool));
}

TEST(BirthTimeTest, PeriodFromTrueSolarTime) {
    struct Case {
        seconds timeOfDay;
        int position;
        bool nextDay;
    };
    const Case cases[] = {
        {seconds{0}, 0, false},
        {minutes{59} + seconds{59}, 0, false},
        {hours{1}, 1, false},
        {hours{2} + minutes{59} + seconds{59}, 1, false},
        {hours{3}, 2, false},
        {hours{12}, 6, false},
        {hours{21}, 11, false},
        {hours{22} + minutes{59} + seconds{59}, 11, false},
        {hours{23}, 0, true},
        {hours{23} + minutes{59} + seconds{59}, 0, true},
    };
    for (const Case& c : cases) {
        const Period p = PeriodOf(At(1999y / December / 31, c.timeOfDay));
        EXPECT_EQ(p.position, c.position) << c.timeOfDay.count();
        EXPECT_EQ(p.date, c.nextDay ? 2000y / January / 1 : 1999y / December / 31) << c.timeOfDay.count();
    }
}

TEST(BirthTimeTest, NotesNearAPeriodEdge) {
    struct Case {
        seconds timeOfDay;
        std::string_view expected;  // empty: no note
    };
    const Case cases[] = {
        {hours{6} + minutes{55}, "6:55:00 в 5 мин от границы периодов 5:00—7:00 и 7:00—9:00"},
        {hours{6} + minutes{54} + seconds{59}, ""},
        {hours{7}, "7:00:00 ровно на границе периодов 5:00—7:00 и 7:00—9:00"},
        {hours{7} + minutes{5}, "7:05:00 в 5 мин от границы"},
        {hours{7} + minutes{5} + seconds{1}, ""},
        {hours{1} + minutes{2} + seconds{30}, "в 2 мин 30 с от границы периодов 0:00—1:00 и 1:00—3:00"},
        {hours{22} + minutes{57}, "периодов 21:00—23:00 (15 мая 1980) и 0:00—1:00 (16 мая 1980)"},
        {hours{23} + minutes{3}, "периодов 21:00—23:00 (15 мая 1980) и 0:00—1:00 (16 мая 1980)"},
        {minutes{3}, "0:03:00 в 3 мин от полуночи. Окно по обе её стороны показывает 0:00—1:00 15 мая 1980"},
        {hours{23} + minutes{56}, "в 4 мин от полуночи. Окно по обе её стороны показывает 0:00—1:00 16 мая 1980"},
        {hours{12}, ""},
    };
    for (const Case& c : cases) {
        const local_seconds t = At(1980y / May / 15, c.timeOfDay);
        const std::vector<Note> notes = PeriodNotes(t, PeriodOf(t));
        if (c.expected.empty()) {
            EXPECT_FALSE(HasNote(notes, NoteKind::NearBoundary)) << c.timeOfDay.count();
        } else {
            ASSERT_TRUE(HasNote(notes, NoteKind::NearBoundary)) << c.timeOfDay.count();
            const std::string& text = NoteOf(notes, NoteKind::NearBoundary).text;
            EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        }
    }
}

// A solar month's first day in the program's table (6 May 1980 is not one:
// the Snake month began on 5 May that year).
TEST(BirthTimeTest, NoteOnTheFirstDayOfASolarMonth) {
    const auto notesOn = [](year_month_day d) {
        const local_seconds t = At(d, hours{12});
        return PeriodNotes(t, PeriodOf(t));
    };
    const std::vector<Note> snake = notesOn(1980y / May / 5);
    ASSERT_TRUE(HasNote(snake, NoteKind::SolarMonthBegins));
    EXPECT_NE(NoteOf(snake, NoteKind::SolarMonthBegins).text.find("первый день солнечного месяца Змеи (巳)"),
              std::string::npos);
    EXPECT_FALSE(HasNote(notesOn(1980y / May / 6), NoteKind::SolarMonthBegins));
    EXPECT_FALSE(HasNote(notesOn(1980y / May / 4), NoteKind::SolarMonthBegins));
    const std::vector<Note> tiger = notesOn(1984y / February / 4);
    ASSERT_TRUE(HasNote(tiger, NoteKind::SolarMonthBegins));
    EXPECT_NE(NoteOf(tiger, NoteKind::SolarMonthBegins).text.find("солнечного года и его месяца Тигра (寅)"),
              std::string::npos);
    // Late on the day before, the Rat hour carries the birth into the new month.
    const local_seconds late = At(1980y / May / 4, hours{23} + minutes{20});
    EXPECT_TRUE(HasNote(PeriodNotes(late, PeriodOf(late)), NoteKind::SolarMonthBegins));
}

// Meeus's worked example 28.b and the year's extremes, which the help gives.
TEST(BirthTimeTest, EquationOfTime) {
    EXPECT_NEAR(EquationOfTimeMinutes(sys_days{1992y / October / 13}), 13.0 + 42.7 / 60.0, 0.01);
    double low = 100;
    double high = -100;
    for (sys_days d = sys_days{1985y / January / 1}; d < sys_days{1986y / January / 1}; d += days{1}) {
        low = std::min(low, EquationOfTimeMinutes(d + hours{12}));
        high = std::max(high, EquationOfTimeMinutes(d + hours{12}));
    }
    // The almanacs' -14 min 15 s (11 February) and +16 min 25 s (3 November).
    EXPECT_NEAR(low, -14.25, 0.1);
    EXPECT_NEAR(high, 16.42, 0.1);
}

TEST(BirthTimeTest, ZoneNamesToChooseFrom) {
    const std::vector<std::string>& names = ZoneNames();
    EXPECT_TRUE(std::ranges::is_sorted(names));
    for (const char* zone : {"Europe/Moscow", "Europe/Kaliningrad", "Asia/Novosibirsk", "Europe/Kyiv", "UTC"})
        EXPECT_TRUE(std::ranges::binary_search(names, std::string(zone))) << zone;
    for (const char* hidden : {"localtime", "W-SU", "PRC"})
        EXPECT_FALSE(std::ranges::binary_search(names, std::string(hidden))) << hidden;
}

}  // namespace
}  // namespace korvilen::birth_time
