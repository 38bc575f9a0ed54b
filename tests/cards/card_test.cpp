// A card's checks and texts, the search folding and where the file lives.
#include "cards/card.h"
#include "cards/fold.h"
#include "cards/location.h"
#include "cards_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace korvilen::cards {
namespace {

using namespace std::chrono;
using test::MakeCard;

// Each case starts from a valid card made by MakeCard and applies one spoil function. CheckCard
// must then accept the card when field is nullptr, or throw CardInvalid naming exactly that field.
TEST(Card, ChecksEveryFieldAndNamesIt) {
    const struct {
        const char* what;
        // A plain function pointer is enough, because captureless lambdas convert to one.
        void (*spoil)(Card&);
        const char* field;  // nullptr: the card is good
    } cases[] = {
        {"a good card", [](Card&) {}, nullptr},
        {"with a clock entry", [](Card& c) { c.clock = test::SamaraClock(); }, nullptr},
        {"a name of blanks", [](Card& c) { c.name = " \t\n"; }, "name"},
        {"an empty name", [](Card& c) { c.name.clear(); }, "name"},
        {"31 April", [](Card& c) { c.birth = {31, 4, 1980, 1, 1}; }, "birth"},
        {"29 February 1925", [](Card& c) { c.birth = {29, 2, 1925, 1, 1}; }, "birth"},
        {"29 February 1924", [](Card& c) { c.birth = {29, 2, 1924, 1, 1}; }, nullptr},
        {"1923", [](Card& c) { c.birth.year = 1923; }, "birth.year"},
        {"2008", [](Card& c) { c.birth.year = 2008; }, "birth.year"},
        {"period 0", [](Card& c) { c.birth.hour = 0; }, "birth.hour"},
        {"period 13", [](Card& c) { c.birth.hour = 13; }, "birth.hour"},
        {"sex 3", [](Card& c) { c.birth.sex = 3; }, "birth.sex"},
        {"clock 24:00", [](Card& c) { c.clock = test::SamaraClock(); c.clock->clock = 24h; }, "clock.time"},
        {"longitude 181", [](Card& c) { c.clock = test::SamaraClock(); c.clock->longitude = 181; }, "clock.longitude"},
        {"latitude 91", [](Card& c) { c.clock = test::SamaraClock(); c.clock->latitude = 91; }, "clock.latitude"},
        {"no latitude", [](Card& c) { c.clock = test::SamaraClock(); c.clock->latitude.reset(); }, nullptr},
        {"longitude NaN", [](Card& c) { c.clock = test::SamaraClock(); c.clock->longitude = std::nan(""); }, "clock.longitude"},
        {"no zone", [](Card& c) { c.clock = test::SamaraClock(); c.clock->zone.clear(); }, "clock.zone"},
        {"clock date 1922", [](Card& c) { c.clock = test::SamaraClock(); c.clock->date = 1922y / 12 / 31; }, "clock.date"},
    };
    // SCOPED_TRACE attaches the case's description to any failure reported in this iteration.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Card c = MakeCard("Анна");
        k.spoil(c);
        if (!k.field) {
            EXPECT_NO_THROW(CheckCard(c));
            continue;
        }
        // If CheckCard returns normally on a bad card, ADD_FAILURE reports it. Any exception other
        // than CardInvalid propagates and fails the whole test.
        try {
            CheckCard(c);
            ADD_FAILURE() << "accepted";
        } catch (const CardInvalid& e) {
            EXPECT_EQ(e.Field(), k.field) << e.what();
        }
    }
}

// The second card differs in case, in ё against е, and in group and notes, yet still counts as the
// same person. Changing the hour, the sex or the name breaks the match.
TEST(Card, SamePersonIgnoresCaseAndYoButNotBirth) {
    const Card a = MakeCard("Семён Пётр", {1, 2, 1950, 3, 1});
    EXPECT_TRUE(SameNameAndBirth(a, MakeCard("СЕМЕН петр", {1, 2, 1950, 3, 1}, "Семья", "другие заметки")));
    // Only the fourth birth field, the hour, differs: 3 against 4.
    EXPECT_FALSE(SameNameAndBirth(a, MakeCard("Семён Пётр", {1, 2, 1950, 4, 1})));
    // Only the fifth field, the sex, differs: 1 against 2.
    EXPECT_FALSE(SameNameAndBirth(a, MakeCard("Семён Пётр", {1, 2, 1950, 3, 2})));
    EXPECT_FALSE(SameNameAndBirth(a, MakeCard("Семён", {1, 2, 1950, 3, 1})));
    // SameContent ignores id and created, but adding a clock entry makes the cards differ.
    Card b = a;
    b.id = 7;
    b.created = Now();
    EXPECT_TRUE(SameContent(a, b));  // the number and the times are no content
    b.clock = test::SamaraClock();
    EXPECT_FALSE(SameContent(a, b));
}

// Only the exact form YYYY-MM-DDTHH:MM:SSZ parses. The bad inputs cover a space separator, an
// impossible date, 24:00, a missing Z, an unpadded month, a fullwidth digit and empty text.
TEST(Card, TimesAndClockFieldsRoundTripAndRejectOtherForms) {
    const Timestamp t = sys_days{2024y / May / 1d} + 9h + 30min + 5s;
    EXPECT_EQ(FormatTimestamp(t), "2024-05-01T09:30:05Z");
    EXPECT_EQ(ParseTimestamp("2024-05-01T09:30:05Z"), t);
    for (const char* bad : {"2024-05-01 09:30:05Z", "2024-02-30T00:00:00Z", "2024-05-01T24:00:00Z",
                            "2024-05-01T09:30:05", "2024-5-01T09:30:05Z", "２024-05-01T09:30:05Z", ""})
        EXPECT_FALSE(ParseTimestamp(bad)) << bad;
    EXPECT_EQ(IsoDate(1924y / January / 1d), "1924-01-01");
    EXPECT_EQ(ParseIsoDate("2000-02-29"), 2000y / February / 29d);
    // 1900 is not a leap year: it divides by 100 but not by 400.
    EXPECT_FALSE(ParseIsoDate("1900-02-29"));
    // ParseClockTime needs two-digit hours, which ClockTimeText always writes, e.g. "09:05".
    EXPECT_FALSE(ParseClockTime("9:05"));
    EXPECT_FALSE(ParseClockTime("23:60"));
    EXPECT_EQ(ParseClockTime("23:59"), 23h + 59min);
    EXPECT_EQ(ClockTimeText(9h + 5min), "09:05");
}

TEST(Card, TextsOfTheTable) {
    // 15 May 1980: the day pillar 戊子 (the help's worked example).
    EXPECT_EQ(DayPillarText({15, 5, 1980, 6, 2}), "戊子 У Цзы");
    // The day is not padded but the month is: "5.02.1924".
    EXPECT_EQ(BirthDateText({5, 2, 1924, 1, 1}), "5.02.1924");
    EXPECT_EQ(SexText(1), "М");
    EXPECT_EQ(SexText(2), "Ж");
    EXPECT_EQ(ClockText(test::SamaraClock()), "15.05.1980 9:30");
}

// Letters of several scripts are lowercased, while ß, CJK text and emoji pass unchanged. A
// word-final capital sigma becomes σ, not ς.
TEST(Fold, IgnoresCaseAndYoKeepsTheRest) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"ЁЛКА ёлка Елка", "елка елка елка"},
        {"Анна-Мария O'Neil", "анна-мария o'neil"},
        {"ÉCOLE Ærø ŒUVRE Ÿ", "école ærø œuvre ÿ"},
        {"ΣΊΣΥΦΟΣ", "σίσυφοσ"},
        {"Ғалия Өмір Һ Ӏ", "ғалия өмір һ ӏ"},
        {"ＡＢＣ", "ａｂｃ"},
        {"张伟 🙂 ß", "张伟 🙂 ß"},
        {"\xff\xd0 Й\xe2\x82", "\xff\xd0 й\xe2\x82"},  // bytes that are not UTF-8 pass as they are
        {"\xe0\x80\x80", "\xe0\x80\x80"},                // an overlong form is not a letter
    };
    for (const auto& k : cases) EXPECT_EQ(FoldForSearch(k.in), k.out) << k.in;
}

TEST(Fold, EveryCyrillicCapitalFoldsToItsSmallLetter) {
    // Each capital from U+0410 to U+042F folds to its code point plus 32, e.g. U+0410 to U+0430,
    // and the small letters map to themselves.
    for (char32_t c = 0x0410; c <= 0x042F; ++c) EXPECT_EQ(FoldCodePoint(c), c == 0x0415 ? 0x0435 : c + 32);
    for (char32_t c = 0x0430; c <= 0x044F; ++c) EXPECT_EQ(FoldCodePoint(c), c);
    EXPECT_EQ(FoldCodePoint(0x0401), 0x0435u);  // Ё -> е
    EXPECT_EQ(FoldCodePoint(0x0451), 0x0435u);  // ё -> е
}

// XDG_DATA_HOME is used only when it is set, non-empty and absolute; otherwise the path falls back
// to HOME/.local/share. A trailing slash does not double, and a missing or relative HOME gives no
// path at all.
TEST(Location, FollowsTheXdgRule) {
    const struct {
        const char* what;
        std::map<std::string, std::string> env;
        std::optional<std::string> path;
    } cases[] = {
        {"XDG_DATA_HOME", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/a"}}, "/data/korvilen/cards.sqlite"},
        {"its trailing slash", {{"XDG_DATA_HOME", "/data/"}}, "/data/korvilen/cards.sqlite"},
        {"unset", {{"HOME", "/home/a"}}, "/home/a/.local/share/korvilen/cards.sqlite"},
        {"empty", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/a"}}, "/home/a/.local/share/korvilen/cards.sqlite"},
        {"relative", {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/a"}}, "/home/a/.local/share/korvilen/cards.sqlite"},
        {"HOME /", {{"HOME", "/"}}, "/.local/share/korvilen/cards.sqlite"},
        {"no home", {}, std::nullopt},
        {"a relative home", {{"HOME", "home"}}, std::nullopt},
    };
    for (const auto& k : cases) {
        // Environment maps a variable name to an optional value. This lambda answers from the
        // case's map, so the test never reads the real environment.
        const Environment env = [&k](const char* name) -> std::optional<std::string> {
            const auto it = k.env.find(name);
            if (it == k.env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(CardsFilePath(env), k.path) << k.what;
    }
}

}  // namespace
}  // namespace korvilen::cards
