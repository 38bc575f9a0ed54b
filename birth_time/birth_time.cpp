/*
 * Turns a birth given as a clock time at a place into the chart's date and two-hour period, and
 * writes that conversion out as captioned steps. Convert checks the entry, then reads the zone's
 * offset at that local clock time and derives UTC from it. It adds longitude / 15 h to get mean
 * solar time, adds the equation of time to get true solar time, then picks the period and gathers
 * its notes, throwing BirthTimeError for a bad entry or an out-of-range chart date. Steps and
 * AppendStepsText only format a result Convert has already produced.
 */
#include "birth_time/birth_time.h"

#include "birth_time/format.h"
#include "birth_time/period.h"
#include "birth_time/solar_time.h"
#include "birth_time/zone.h"
#include "calculation/chart_text.h"
#include "chart/solar_month.h"

#include <date/tz.h>

#include <algorithm>
#include <cmath>

namespace korvilen::birth_time {
namespace {

using namespace std::chrono;

// The span the chart tables cover, inclusive at both ends; CheckRange tests the chart's date
// against it, not the civil date entered.
constexpr year_month_day FirstChartDate{year{FirstTableYear} / January / 1};
constexpr year_month_day LastChartDate{year{LastTableYear} / December / 31};

// "31.04.1990", as the program writes dates in ranges.
std::string NumericDate(year_month_day d) {
    std::string s = std::to_string(static_cast<unsigned>(d.day()));
    s += '.';
    // The day is written as it is but the month always with two digits, so 5 March 1990 gives
    // "5.03.1990".
    const unsigned m = static_cast<unsigned>(d.month());
    s += static_cast<char>('0' + m / 10);
    s += static_cast<char>('0' + m % 10);
    s += '.';
    s += std::to_string(static_cast<int>(d.year()));
    return s;
}

void CheckEntry(const BirthTimeEntry& e) {
    if (!e.date.ok())
        throw BirthTimeError(ErrorKind::BadDate, "Даты " + NumericDate(e.date) + " нет в календаре.");
    // The clock must lie in [0, 1440) minutes, so 24:00 is rejected rather than read as the next
    // midnight.
    if (e.clock < minutes::zero() || e.clock >= days{1})
        throw BirthTimeError(ErrorKind::BadClock, "Время по часам — от 0:00 до 23:59.");
    // Also false for NaN.
    if (!(e.longitude >= -180.0 && e.longitude <= 180.0))
        throw BirthTimeError(ErrorKind::BadLongitude,
                             "Долгота — от −180° до 180° (восточная со знаком плюс, западная со знаком минус).");
}

void CheckRange(const BirthTimeResult& r) {
    // Run on the chart's date, so a true solar time of 23:30 on 31 December 2007 moves to 1
    // January 2008 and fails, even though the civil date was in range.
    if (r.date >= FirstChartDate && r.date <= LastChartDate) return;
    std::string message = "Карта пришлась бы на ";
    AppendDate(message, r.date);
    message += " (истинное солнечное время ";
    AppendDateTime(message, r.trueSolar, true);
    message += "), а программа строит карты с 1 января 1924 по 31 декабря 2007.";
    throw BirthTimeError(ErrorKind::OutOfRange, message);
}

// Seconds since midnight of a moment's own day.
seconds TimeOfDay(sys_seconds t) { return t - floor<days>(t); }

// Standard breaks out of the switch, so every path, including a value outside the enum, ends at
// the final return.
std::string_view ZoneTimeText(ZoneTime z) {
    switch (z) {
    case ZoneTime::Summer: return "летнее время";
    case ZoneTime::LocalMean: return "местное среднее время города";
    case ZoneTime::Standard: break;
    }
    return "стандартное время";
}

}  // namespace

BirthTimeResult Convert(const BirthTimeEntry& entry) {
    CheckEntry(entry);
    const TimeZone zone(entry.zone);
    const local_seconds clock = local_days{entry.date} + entry.clock;
    // entry.later is passed on so that a clock time that happened twice can be read at its second
    // occurrence.
    ZoneReading reading = zone.Read(clock, entry.later);

    BirthTimeResult r;
    r.entry = entry;
    r.abbreviation = std::move(reading.abbreviation);
    r.zoneTime = reading.zoneTime;
    r.utcOffset = reading.offset;
    // UTC is the local clock minus the zone's offset: 12:00 at +3 h gives 9:00 UTC.
    r.utc = sys_seconds{(clock - reading.offset).time_since_epoch()};
    // Kept unrounded for the true solar sum below; for 37.62° E it is 37.62 / 15 h = 9028.8 s,
    // stored here as 9029 s.
    const double meanOffset = MeanSolarOffsetSeconds(entry.longitude);  // [-43200, 43200]
    r.meanSolarOffset = seconds{std::llround(meanOffset)};
    r.meanSolar = local_seconds{r.utc.time_since_epoch()} + r.meanSolarOffset;
    r.equationOfTimeMinutes = EquationOfTimeMinutes(r.utc);
    // Rounded once from the exact sum, so that the time shown is the time that decides.
    r.trueSolar = local_seconds{r.utc.time_since_epoch()} +
                  seconds{std::llround(meanOffset + r.equationOfTimeMinutes * 60.0)};
    // The period comes from the rounded true solar time, so a time from 23:00 on already yields
    // the next day at position 0.
    const Period period = PeriodOf(r.trueSolar);
    r.date = period.date;
    r.hourPosition = period.position;
    // Checked before any notes are built, so nothing is gathered for a result that is rejected.
    CheckRange(r);
    // The repeated-time note is pushed before the period notes, so it comes first in the steps
    // text.
    if (reading.repeated) r.notes.push_back(std::move(*reading.repeated));
    for (Note& n : PeriodNotes(r.trueSolar, period)) r.notes.push_back(std::move(n));
    return r;
}

// hourPosition 0..11 becomes the list value 1..12; sex is passed through unchanged.
ChartInput ChartInputOf(const BirthTimeResult& r, int sex) noexcept {
    return ChartInput{static_cast<unsigned>(r.date.day()), static_cast<unsigned>(r.date.month()),
                      static_cast<unsigned>(static_cast<int>(r.date.year())),
                      static_cast<unsigned>(r.hourPosition + 1), sex};
}

// The lambda runs once, on the first call; every later call returns the same sorted vector.
const std::vector<std::string>& ZoneNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const date::time_zone& z : date::get_tzdb().zones) {
            const std::string_view name = z.name();
            // Area/Location names and UTC; the old short aliases (W-SU, PRC)
            // and this computer's own "localtime" are left out.
            if (name.find('/') != std::string_view::npos || name == "UTC") v.emplace_back(name);
        }
        std::ranges::sort(v);
        return v;
    }();
    return names;
}

std::vector<Step> Steps(const BirthTimeResult& r) {
    const BirthTimeEntry& e = r.entry;
    std::vector<Step> steps;
    // Eight steps follow, in the order the header lists, matching this reservation.
    steps.reserve(8);

    std::string v;
    AppendDate(v, e.date);
    v += ", ";
    AppendTimeOfDay(v, e.clock, false);
    steps.push_back({"Дата и время по часам", std::move(v)});

    v.clear();
    // The place and the latitude are each left out when absent, so a hand-entered zone shows only
    // the longitude.
    if (!e.place.empty()) {
        v += e.place;
        v += " — ";
    }
    if (e.latitude) {
        AppendLatitude(v, *e.latitude);
        v += ", ";
    }
    AppendLongitude(v, e.longitude);
    steps.push_back({"Место", std::move(v)});

    v = e.zone;
    v += ": ";
    v += r.abbreviation;
    v += " — ";
    v += ZoneTimeText(r.zoneTime);
    v += ", ";
    AppendUtcOffset(v, r.utcOffset);
    steps.push_back({"Часовой пояс", std::move(v)});

    v.clear();
    // UTC shows seconds only when it has some: a whole-minute offset gives 9:00, not 9:00:00.
    AppendDateTime(v, local_seconds{r.utc.time_since_epoch()}, TimeOfDay(r.utc) % minutes{1} != seconds::zero());
    steps.push_back({"Всемирное время (UTC)", std::move(v)});

    v.clear();
    AppendDateTime(v, r.meanSolar, true);
    // The sign is written here because AppendDuration writes only the size.
    v += r.meanSolarOffset < seconds::zero() ? " (UTC − " : " (UTC + ";
    AppendDuration(v, r.meanSolarOffset);
    v += ')';
    steps.push_back({"Среднее солнечное время", std::move(v)});

    v.clear();
    AppendSignedDecimal(v, r.equationOfTimeMinutes);
    v += " мин";
    steps.push_back({"Уравнение времени", std::move(v)});

    v.clear();
    AppendDateTime(v, r.trueSolar, true);
    steps.push_back({"Истинное солнечное время", std::move(v)});

    v.clear();
    AppendDate(v, r.date);
    v += ", ";
    // hourPosition must be 0..11 to index the hour list.
    v += HourListTexts[static_cast<std::size_t>(r.hourPosition)];
    steps.push_back({"Для карты", std::move(v)});
    return steps;
}

// Appends without clearing out, so a caller reusing the string clears it first.
void AppendStepsText(std::string& out, const BirthTimeResult& r) {
    for (const Step& s : Steps(r)) {
        out += s.caption;
        out += ": ";
        out += s.value;
        out += '\n';
    }
    for (const Note& n : r.notes) {
        out += "Примечание: ";
        out += n.text;
        out += '\n';
    }
}

}  // namespace korvilen::birth_time
