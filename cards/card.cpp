/*
 * Checks, compares and writes out the cards of the card index, and converts between the card's
 * chrono values and the fixed text forms the files use. CheckCard tests the fields in order and
 * throws CardInvalid at the first bad one, naming the field as the JSON file does, while the Parse
 * functions return empty instead of throwing. The day pillar helpers run SetInputs on a fresh
 * ChartState to read the day's stem and branch. They also give the pillar's place in the sixty-day
 * cycle for sorting.
 */
#include "cards/card.h"

#include "calculation/chart_text.h"
#include "cards/fold.h"
#include "chart/catalogue.h"
#include "chart/chart_state.h"
#include "chart/pillars.h"
#include "chart/text_buffer.h"

#include <cmath>
#include <cstdio>

namespace korvilen::cards {
namespace {

using namespace std::chrono;

// Years of the lists; a clock date may lie a day outside them, since the
// correction to true solar time can carry it over midnight.
constexpr int FirstYear = 1924;
constexpr int LastYear = 2007;

bool Blank(std::string_view text) {
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
    // Characters beyond ASCII are taken as something written, the
    // no-break space among them: a name of U+00A0 alone is an odd one, not none.
    return true;
}

// "Цзя (1) - ЯД" -> "Цзя"
std::string_view NameOfLabel(std::string_view label) { return label.substr(0, label.find(" (")); }

std::string TwoDigits(unsigned v) {
    char text[4];
    // The modulo keeps any value to two digits, so the four-byte buffer always fits: 5 gives "05"
    // and 123 gives "23".
    std::snprintf(text, sizeof text, "%02u", v % 100);
    return text;
}

// Digits at `at`, `width` of them, or nothing when one is not a digit.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t width) {
    // Callers check the text's length first, since every index from at to at + width - 1 is read
    // without a bound check.
    int v = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

}  // namespace

bool SameContent(const Card& a, const Card& b) {
    return a.name == b.name && a.birth == b.birth && a.clock == b.clock && a.group == b.group &&
           a.notes == b.notes;
}

bool SameNameAndBirth(const Card& a, const Card& b) {
    // ChartInput's == compares all five inputs, so the same name with another period or sex is a
    // different person.
    return a.birth == b.birth && FoldForSearch(a.name) == FoldForSearch(b.name);
}

void CheckCard(const Card& card) {
    if (Blank(card.name)) throw CardInvalid("name", "у карточки нет имени");
    const ChartInput& b = card.birth;
    // The year is tested before the calendar test, so a year out of range gets its own message.
    if (b.year < FirstYear || b.year > LastYear)
        throw CardInvalid("birth.year", "год рождения " + std::to_string(b.year) + " вне 1924–2007");
    const year_month_day date{year{static_cast<int>(b.year)}, month{b.month}, day{b.day}};
    if (!date.ok())
        throw CardInvalid("birth", "даты рождения " + std::to_string(b.day) + "." + TwoDigits(b.month) + "." +
                          std::to_string(b.year) + " нет в календаре");
    if (b.hour < 1 || b.hour > 12) throw CardInvalid("birth.hour", "период рождения " + std::to_string(b.hour) + " вне 1–12");
    if (b.sex != 1 && b.sex != 2) throw CardInvalid("birth.sex", "пол " + std::to_string(b.sex) + " — не 1 (М) и не 2 (Ж)");
    if (const auto& c = card.clock) {
        if (!c->date.ok() || c->date.year() < year{FirstYear - 1} || c->date.year() > year{LastYear + 1})
            throw CardInvalid("clock.date", "дата по часам вне 1923–2008 или её нет в календаре");
        // The clock is minutes from midnight, 0..1439; a whole day or more is refused.
        if (c->clock < minutes{0} || c->clock >= days{1})
            throw CardInvalid("clock.time", "время по часам вне 0:00–23:59");
        if (!std::isfinite(c->longitude) || c->longitude < -180 || c->longitude > 180)
            throw CardInvalid("clock.longitude", "долгота вне −180…180°");
        if (c->latitude && (!std::isfinite(*c->latitude) || *c->latitude < -90 || *c->latitude > 90))
            throw CardInvalid("clock.latitude", "широта вне −90…90°");
        if (c->zone.empty()) throw CardInvalid("clock.zone", "у времени по часам нет часового пояса");
    }
}

std::string FormatTimestamp(Timestamp t) {
    // floor rather than a cast keeps the day right for times before 1970, and it leaves a
    // remainder within one day for hh_mm_ss.
    const auto d = floor<days>(t);
    const year_month_day ymd{d};
    const hh_mm_ss hms{t - d};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return text;
}

std::optional<Timestamp> ParseTimestamp(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SSZ, every field its full width.
    if (text.size() != 20 || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const auto date = ParseIsoDate(text.substr(0, 10));
    const auto h = Digits(text, 11, 2), m = Digits(text, 14, 2), s = Digits(text, 17, 2);
    // Seconds above 59 are refused, so a leap second's 60 does not parse. The result is the date's
    // midnight plus the three parts.
    if (!date || !h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
    return sys_days{*date} + hours{*h} + minutes{*m} + seconds{*s};
}

Timestamp Now() { return floor<seconds>(system_clock::now()); }

std::string IsoDate(year_month_day date) {
    char text[16];
    // The modulos hold each field to its printed width, so the text always fits its buffer.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()) % 10000,
                  static_cast<unsigned>(date.month()) % 100, static_cast<unsigned>(date.day()) % 100);
    return text;
}

std::optional<year_month_day> ParseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto y = Digits(text, 0, 4), m = Digits(text, 5, 2), d = Digits(text, 8, 2);
    if (!y || !m || !d) return std::nullopt;
    // Four digits allow the years 0..9999. ok() then refuses 31 April, or 29 February outside a
    // leap year.
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string ClockTimeText(minutes clock) {
    const hh_mm_ss hm{clock};
    return TwoDigits(static_cast<unsigned>(hm.hours().count())) + ":" +
           TwoDigits(static_cast<unsigned>(hm.minutes().count()));
}

std::optional<minutes> ParseClockTime(std::string_view text) {
    if (text.size() != 5 || text[2] != ':') return std::nullopt;
    const auto h = Digits(text, 0, 2), m = Digits(text, 3, 2);
    if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
    // "09:30" becomes 570 minutes. A single-digit hour such as "9:30" already fails the length
    // test.
    return hours{*h} + minutes{*m};
}

std::string BirthDateText(const ChartInput& birth) {
    TextBuffer text;
    FormatDate(text, year_month_day{year{static_cast<int>(birth.year)}, month{birth.month}, day{birth.day}});
    return std::string(text.view());
}

// Any sex other than 1 or 2 gives an empty text.
std::string_view SexText(int sex) noexcept { return sex == 1 ? "М" : sex == 2 ? "Ж" : ""; }

namespace {

Pillar DayPillarOf(const ChartInput& birth) {
    ChartState s;
    SetInputs(s, birth.day, birth.month, birth.year, birth.hour, birth.sex);  // DateError for no such date
    return {DayGan(s), DayZhi(s)};
}

// The place in the cycle whose stem is gan and branch zhi: the one number
// 0..59 that is gan - 1 modulo 10 and zhi - 1 modulo 12 (6 * 10 - 5 * 12 = 0,
// and 6 = 1 mod 5, 5 = -1 mod 6 pick the two).
constexpr int CycleOrder(Pillar p) noexcept { return ((6 * (p.gan - 1) - 5 * (p.zhi - 1)) % 60 + 60) % 60; }
// The double modulo keeps negatives in range: {1, 11} gives 0 - 50 = -50, which stays -50 after %
// 60 and becomes 10 once 60 is added.
static_assert(CycleOrder({1, 1}) == 0 && CycleOrder({2, 2}) == 1 && CycleOrder({1, 11}) == 10 &&
              CycleOrder({10, 12}) == 59 && CycleOrder({5, 1}) == 24);

}  // namespace

int DayPillarOrder(const ChartInput& birth) { return CycleOrder(DayPillarOf(birth)); }

std::string DayPillarText(const ChartInput& birth) {
    const Pillar p = DayPillarOf(birth);
    const GanRow& gan = GanTable[static_cast<std::size_t>(p.gan - 1)];
    const ZhiRow& zhi = ZhiTable[static_cast<std::size_t>(p.zhi - 1)];
    std::string text(gan.glyph);
    text += zhi.glyph;
    text += ' ';
    // The glyphs come first, then each label is cut at its first " (" and the two parts are joined
    // by single spaces.
    text += NameOfLabel(gan.label);
    text += ' ';
    text += NameOfLabel(zhi.label);
    return text;
}

std::string ClockText(const ClockEntry& clock) {
    TextBuffer text;
    FormatDate(text, clock.date);
    const hh_mm_ss hm{clock.clock};
    // The hour is written without a leading zero and the minutes with one, so 9:05 becomes "9:05"
    // after the date.
    text << " " << static_cast<unsigned>(hm.hours().count()) << ":";
    return std::string(text.view()) + TwoDigits(static_cast<unsigned>(hm.minutes().count()));
}

}  // namespace korvilen::cards
