// A birth given as a clock time at a place, turned into the chart's date and
// two-hour period.
//
// entry (date, clock time, zone, longitude)
//   -> the zone's offset at that moment (the time-zone database, zone.h)
//   -> UTC -> local mean solar time (UTC + longitude / 15 h)
//   -> + the equation of time (solar_time.h) -> true solar time
//   -> the chart's date and position in the hour list, with notes (period.h)
//   -> ChartInputOf: the five list values every output calculates from
//
// Everything here is free of Qt; the dialog "Время и место рождения" and
// korvilen-chart --clock show the same result.
#pragma once

#include "calculation/collecting_view.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvilen::birth_time {

// What the user enters. A plain value, so that a saved card can keep it.
struct BirthTimeEntry {
    std::chrono::year_month_day date{};  // the civil date of the birth
    std::chrono::minutes clock{};        // the clock time, minutes after midnight (0..1439)
    std::string zone;                    // the time-zone database's name, "Europe/Moscow"
    double longitude = 0;                // degrees, east positive (-180..180)
    std::optional<double> latitude;      // degrees, north positive; only shown
    std::string place;                   // "Самара, Самарская обл., Россия"; empty when
                                         // the longitude and zone were entered by hand
    bool later = false;                  // a clock time that happened twice: its second reading
    bool operator==(const BirthTimeEntry&) const = default;
};

// Why the zone's clocks showed what they did, as the database says.
enum class ZoneTime {
    Standard,   // the zone's standard time (in the USSR from 1930 with the decree hour in it)
    Summer,     // summer (daylight saving) time
    LocalMean,  // a town's own mean time, before the zone kept whole hours
};

enum class NoteKind {
    RepeatedEarlier,      // the clock time happened twice; the first reading is taken
    RepeatedLater,        // ... the second reading is taken, as asked
    OtherMidnightSchool,  // true solar 23:00-24:00: the school that keeps the date
    NearBoundary,         // true solar time within 5 minutes of a period's edge
    SolarMonthBegins,     // a solar month (or the solar year) begins on the chart's date
};

struct Note {
    NoteKind kind;
    std::string text;  // Russian, one paragraph
};

struct BirthTimeResult {
    BirthTimeEntry entry;
    std::string abbreviation;  // "MSD", as the database gives it ("+05" for many zones)
    ZoneTime zoneTime = ZoneTime::Standard;
    std::chrono::seconds utcOffset{};
    std::chrono::sys_seconds utc{};
    std::chrono::seconds meanSolarOffset{};  // longitude / 15 h, to the second
    std::chrono::local_seconds meanSolar{};  // to the second
    double equationOfTimeMinutes = 0;        // true solar minus mean solar time
    std::chrono::local_seconds trueSolar{};  // to the second; decides the period
    std::chrono::year_month_day date{};      // the chart's date
    int hourPosition = 0;                    // 0..11 in the hour list ("0:00—1:00" .. "21:00—23:00")
    std::vector<Note> notes;
};

enum class ErrorKind {
    BadDate,          // no such calendar date
    BadClock,         // not a time of day
    UnknownZone,      // not in the time-zone database
    BadLongitude,     // outside -180..180
    SkippedTime,      // a clock change skipped this clock time
    OutOfRange,       // the chart's date falls outside 1924..2007
};

// Every reason a conversion fails, with a Russian message the window and
// korvilen-chart show as it is.
class BirthTimeError : public std::runtime_error {
public:
    BirthTimeError(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    ErrorKind Kind() const noexcept { return kind_; }

private:
    ErrorKind kind_;
};

// The whole conversion; throws BirthTimeError.
BirthTimeResult Convert(const BirthTimeEntry& entry);

// The five values of the main window's lists for the result's date and period.
ChartInput ChartInputOf(const BirthTimeResult& r, int sex) noexcept;

// The time-zone database's zone names to choose from, sorted ("Europe/Moscow",
// "UTC"; the old short aliases are accepted when typed but not offered).
const std::vector<std::string>& ZoneNames();

// Each step of a result as a caption and its value, in order:
// "Дата и время по часам", "Место", "Часовой пояс", "Всемирное время (UTC)",
// "Среднее солнечное время", "Уравнение времени", "Истинное солнечное время",
// "Для карты".
struct Step {
    std::string_view caption;
    std::string value;
};
std::vector<Step> Steps(const BirthTimeResult& r);
// The steps, one "caption: value" line each, then a line "Примечание: ..."
// for each note. The window's dialog, its copied text and korvilen-chart
// show this text.
void AppendStepsText(std::string& out, const BirthTimeResult& r);

}  // namespace korvilen::birth_time
