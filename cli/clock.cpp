// korvilen-chart --clock: a birth as a clock time at a place. The core
// (birth_time/) turns it into the chart's date and period; the chart is then
// the one of those five list values, as for any other input.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "calculation/years_text.h"
#include "cli/chart_cli.h"
#include "places/fold.h"
#include "places/places.h"

namespace korvilen::cli {
namespace {

using birth_time::BirthTimeEntry;
using birth_time::BirthTimeError;
using birth_time::BirthTimeResult;
using birth_time::ErrorKind;
using namespace std::chrono;

// The seven fields of one --batch --clock line, in the order ParseClockFields takes them.
// RunClockBatch quotes them in its field-count error and RunClockCommand in its usage error, so
// the three must change together.
constexpr std::string_view ClockFieldsText = "DAY MONTH YEAR HH:MM ZONE LONGITUDE SEX";

// "7:30" or "07:30": hours 0..23, two digits of minutes.
std::optional<minutes> ParseClock(std::string_view text) noexcept {
    // The colon must sit at index 1 or 2 and be followed by exactly two characters. "7:30" and
    // "07:30" pass; ":30", "123:00", "7:3" and "7:300" fail here, and signs or spaces fail at the
    // digit check below.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3) return std::nullopt;
    int h = 0;
    int m = 0;
    // Digits before the colon accumulate into h and digits after it into m. For "07:30" this gives
    // h = 0*10+7 = 7 and m = 3*10+0 = 30.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == colon) continue;
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        (i < colon ? h : m) = (i < colon ? h : m) * 10 + (text[i] - '0');
    }
    // The ranges are checked only after parsing, because two digits can reach 99 in either part.
    // "24:00" and "7:60" are rejected here.
    if (h > 23 || m > 59) return std::nullopt;
    // The result counts minutes since midnight, so "07:30" gives 450.
    return hours{h} + minutes{m};
}

// A decimal number of degrees, east positive: "37.62", "-74.006".
std::optional<double> ParseLongitude(std::string_view text) noexcept {
    // std::from_chars accepts no leading '+', so one is dropped here. A '-' is left for
    // from_chars, so "-74.006" stays negative.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    // The fixed format rejects exponent forms such as "1e2".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    // The whole text must be consumed, so "37.6x" fails. isfinite rejects the "inf" and "nan"
    // spellings that from_chars accepts.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// to_chars without a format writes the shortest text that reads back as the same double, e.g.
// 37.62 as "37.62". The error code is not examined.
void AppendNumber(std::string& out, double v) {
    std::array<char, 32> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    (void)ec;
    out.append(buf.data(), end);
}

// One decimal, as the equation of time is given.
void AppendTenths(std::string& out, double v) {
    // Rounds to the nearest tenth, e.g. 2.27 becomes 2.3. A rounded value of zero, including the
    // negative zero that -0.04 gives, is written as 0.0, so the text never reads "-0.0".
    const double tenths = std::round(v * 10) / 10;
    std::array<char, 32> buf{};
    const auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), tenths == 0 ? 0.0 : tenths, std::chars_format::fixed, 1);
    (void)ec;
    out.append(buf.data(), end);
}

// Writes the last two decimal digits of v. For 0..99 this is v with a leading zero (7 gives "07");
// 123 would give "23".
void AppendTwo(std::string& out, long long v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

// "07:30"
void AppendClock(std::string& out, minutes clock) {
    // clock counts minutes since midnight, so 450 is written as "07" and "30".
    AppendTwo(out, clock.count() / 60);
    out += ':';
    AppendTwo(out, clock.count() % 60);
}

// "1985-06-01T03:30", with ":SS" when asked or when the seconds are not zero.
template <class Clock>
void AppendIsoTime(std::string& out, time_point<Clock, seconds> t, bool withSeconds) {
    // floor rounds toward earlier days, so a time before the clock's epoch still falls on its own
    // day. The day count since that epoch is then read as days since 1970-01-01 of the civil
    // calendar.
    const auto day = floor<days>(t);
    const year_month_day ymd{sys_days{day.time_since_epoch()}};
    out += std::to_string(static_cast<int>(ymd.year()));
    out += '-';
    AppendTwo(out, static_cast<unsigned>(ymd.month()));
    out += '-';
    AppendTwo(out, static_cast<unsigned>(ymd.day()));
    out += 'T';
    // Seconds since that midnight, 0..86399. For 03:30:00 this is 12600, which is printed as
    // 12600/3600 = 3 hours and 12600/60%60 = 30 minutes.
    const long long s = (t - day).count();
    AppendTwo(out, s / 3600);
    out += ':';
    AppendTwo(out, s / 60 % 60);
    // AppendBirthTimeJson writes utc with withSeconds false, so it shows seconds only when they
    // are not zero. The two solar times always show them.
    if (withSeconds || s % 60 != 0) {
        out += ':';
        AppendTwo(out, s % 60);
    }
}

// What one birth given by clock time needs besides the entry.
struct ClockInput {
    // What birth_time::Convert receives. The callers set later, place and latitude after parsing.
    BirthTimeEntry entry;
    // The sex as ParseFields parsed it. It goes to ChartInputOf and is echoed in the error object.
    int sex = 0;
};

// [D,M,Y,"HH:MM","ZONE",LON,S]: the fields of a birth that gave no chart.
void AppendClockFieldsJson(std::string& out, const ClockInput& c) {
    // The object is left open after the array, so AppendClockErrorJson can add the error member
    // and the closing brace.
    out += "{\"in\":[";
    out += std::to_string(static_cast<unsigned>(c.entry.date.day()));
    out += ',';
    out += std::to_string(static_cast<unsigned>(c.entry.date.month()));
    out += ',';
    out += std::to_string(static_cast<int>(c.entry.date.year()));
    out += ",\"";
    // The clock is written as a quoted "HH:MM" string. The zone goes through AppendJsonString,
    // which adds its own quotes.
    AppendClock(out, c.entry.clock);
    out += "\",";
    AppendJsonString(out, c.entry.zone);
    out += ',';
    AppendNumber(out, c.entry.longitude);
    out += ',';
    out += std::to_string(c.sex);
    out += ']';
}

// Writes {"in":[...],"error":"..."} for fields that parsed but whose conversion gave no chart.
void AppendClockErrorJson(std::string& out, const ClockInput& c, std::string_view message) {
    AppendClockFieldsJson(out, c);
    out += ",\"error\":";
    AppendJsonString(out, message);
    out += '}';
}

// DAY MONTH YEAR and SEX as for any chart, then the clock time, zone and
// longitude. The zone is only looked up by the conversion.
struct ClockParse {
    // Holds a value only when every field parsed.
    std::optional<ClockInput> input;
    // The message of the first field that failed; empty when input holds a value.
    std::string error;
};

// The checks run in a fixed order: day, month, year and sex through ParseFields, then the clock,
// then the longitude. Each check returns at its first failure, so one message is reported for a
// line.
ClockParse ParseClockFields(std::string_view day, std::string_view month, std::string_view year,
                            std::string_view clock, std::string_view zone, std::string_view longitude,
                            std::string_view sex) {
    // The usual fields, with a period that the clock time will replace.
    const std::array<std::string_view, 5> usual{day, month, year, "1", sex};
    ParseResult r = ParseFields(usual);
    // The messages for day, month, year and sex are ParseFields' own, the same as for the
    // five-field form.
    if (!r.input) return {std::nullopt, std::move(r.error)};
    const auto c = ParseClock(clock);
    if (!c) return {std::nullopt, "HH:MM must be a clock time 0:00..23:59"};
    const auto lon = ParseLongitude(longitude);
    if (!lon) return {std::nullopt, "LONGITUDE must be a decimal number of degrees, east positive"};
    // The range is checked after the parse, so a non-number and an out-of-range number get
    // different messages. Both bounds are included: -180 passes and 180.5 fails.
    if (*lon < -180.0 || *lon > 180.0) return {std::nullopt, "LONGITUDE is out of range -180..180"};
    ClockInput in;
    // The numbers of ParseFields' result become a chrono year_month_day for the conversion.
    in.entry.date = year_month_day{std::chrono::year{static_cast<int>(r.input->year)}, std::chrono::month{r.input->month},
                                   std::chrono::day{r.input->day}};
    in.entry.clock = *c;
    // The batch echoes the fields of a birth that gave no chart: its JSON
    // must stay valid whatever bytes the line held.
    in.entry.zone = places::ReplaceInvalidUtf8(zone);
    in.entry.longitude = *lon;
    in.sex = r.input->sex;
    return {std::move(in), {}};
}

// Errors of the fields rather than of the birth: a zone the database lacks.
bool IsFieldError(ErrorKind k) noexcept {
    // These three kinds are reported like malformed fields: a line error with status 1 in the
    // batch, or standard error in the single command. Every other kind is echoed with the fields
    // as a birth that gave no chart.
    return k == ErrorKind::UnknownZone || k == ErrorKind::BadLongitude || k == ErrorKind::BadClock;
}

// What a chart given by clock time is asked to carry besides the chart.
struct ClockTails {
    // Set from --extended.
    bool extended = false;
    // Set from --years; also passed through to AppendYearsTail.
    std::optional<YearRange> years;
};

// Calculates the chart of `in` with what `tails` asks for, as for a chart
// given by its period; false for a date that does not exist.
bool CalculateFor(const ChartInput& in, const ClockTails& tails, bool withDetail, CollectingView& view,
                  std::optional<DetailedChart>& detail, std::optional<ChartYears>& chartYears) {
    // --years needs the detailed calculation with the years filled in, so it takes precedence. The
    // detailed chart alone serves --extended and text output (withDetail); otherwise the plain
    // calculation suffices.
    if (tails.years) return CalculateDetailed(in, view, detail, chartYears);
    if (tails.extended || withDetail) return CalculateDetailed(in, view, detail);
    return Calculate(in, view);
}

// {"in":[...],"widgets":{...},"element_button":...,"birth_time":{...}}, then
// the extended and the years' members when asked.
void AppendClockChartJson(std::string& out, const BirthTimeResult& r, const ChartInput& in,
                          const CollectingView& view, const ClockTails& tails,
                          const std::optional<DetailedChart>& detail, const std::optional<ChartYears>& chartYears) {
    // AppendChartJson ends with the object's closing brace. Each pop_back removes the current last
    // brace, and the piece appended after it closes the object again. The order is birth_time,
    // then extended, then the years' members, which keeps the years last as the help promises.
    AppendChartJson(out, in, view);
    out.pop_back();  // the birth time goes before the closing brace
    out += ",\"birth_time\":";
    AppendBirthTimeJson(out, r);
    out += '}';
    if (tails.extended) {
        out.pop_back();  // the tail brings the closing brace
        AppendExtendedTail(out, detail);
    }
    if (tails.years) {
        out.pop_back();
        AppendYearsTail(out, chartYears, *tails.years);
    }
}

// A place of the list by its whole name ("Самара", "Samara", "Октябрьский,
// Башкортостан"): its zone and coordinates, or why there is none.
struct PlaceChoice {
    std::string name;  // "Самара, Самарская обл., Россия"
    // The zone name as the list stores it; it is later looked up by the conversion.
    std::string zone;
    // Kept as text, so a chosen place goes through ParseClockFields exactly like a --longitude
    // value.
    std::string longitude;
    double latitude = 0;
    // Not empty when no single place was chosen; the other members are then left unset.
    std::string error;
};

PlaceChoice ChoosePlace(std::string_view name) {
    // A name matching no place or several places is reported rather than guessed.
    const std::vector<const places::Place*> found = places::PlacesNamed(name);
    PlaceChoice c;
    if (found.empty()) {
        c.error = "места «";
        c.error += name;
        c.error += "» нет в списке; укажите --zone и --longitude";
        return c;
    }
    // Each candidate goes on its own indented line through DescribePlace, so the user can pick one
    // with "Name, Region".
    if (found.size() > 1) {
        c.error = "мест «";
        c.error += name;
        c.error += "» несколько, уточните область (--place \"Название, Область\"):";
        for (const places::Place* p : found) {
            c.error += "\n  ";
            c.error += places::DescribePlace(*p);
        }
        return c;
    }
    const places::Place& p = *found.front();
    c.name = places::DescribePlace(p);
    // DescribePlace's text is cut at the first " — " and the part before it is kept as the name.
    // Without that separator the whole text stays.
    if (const std::size_t dash = c.name.find(" — "); dash != std::string::npos) c.name.resize(dash);
    c.zone = p.zone;
    std::array<char, 32> buf{};
    // The longitude is written back as text for ParseClockFields. The error code is not examined.
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), p.longitude);
    (void)ec;
    c.longitude.assign(buf.data(), end);
    c.latitude = p.latitude;
    return c;
}

}  // namespace

// True for any clock option, --later, or a bare --clock. RunCommand then routes the whole call to
// RunClockCommand, which rejects the combinations that do not fit.
bool ClockOptions::Any() const noexcept { return clock || zone || longitude || place || later || clockFlag; }

// Writes the birth_time object in the order of the conversion: clock and zone, offset, UTC, mean
// solar time, equation of time, true solar time, then the chart's date and period.
void AppendBirthTimeJson(std::string& out, const BirthTimeResult& r) {
    out += "{\"clock\":\"";
    AppendClock(out, r.entry.clock);
    out += "\",\"zone\":";
    AppendJsonString(out, r.entry.zone);
    out += ",\"abbreviation\":";
    AppendJsonString(out, r.abbreviation);
    out += ",\"utc_offset_minutes\":";
    // A whole number of minutes is written as an integer, e.g. 4 h as 240. An offset with seconds
    // is written as fractional minutes, e.g. 9017 s as 150.28333333333333.
    if (r.utcOffset % minutes{1} == seconds::zero())
        out += std::to_string(duration_cast<minutes>(r.utcOffset).count());
    else
        AppendNumber(out, static_cast<double>(r.utcOffset.count()) / 60.0);  // a town's mean time
    out += ",\"utc\":\"";
    AppendIsoTime(out, r.utc, false);
    out += "\",\"longitude\":";
    AppendNumber(out, r.entry.longitude);
    out += ",\"mean_solar\":\"";
    AppendIsoTime(out, r.meanSolar, true);
    out += "\",\"equation_of_time_minutes\":";
    AppendTenths(out, r.equationOfTimeMinutes);
    out += ",\"true_solar\":\"";
    AppendIsoTime(out, r.trueSolar, true);
    out += "\",\"date\":[";
    out += std::to_string(static_cast<unsigned>(r.date.day()));
    out += ',';
    out += std::to_string(static_cast<unsigned>(r.date.month()));
    out += ',';
    out += std::to_string(static_cast<int>(r.date.year()));
    out += "],\"hour\":";
    // hourPosition counts from 0 while the JSON hour counts from 1 like the HOUR field, so
    // position 3 is written as 4.
    out += std::to_string(r.hourPosition + 1);
    out += ",\"notes\":[";
    // Starts empty, so the first note gets no separator.
    std::string_view comma;
    for (const birth_time::Note& n : r.notes) {
        out += comma;
        AppendJsonString(out, n.text);
        comma = ",";
    }
    out += "]}";
}

// Writes one JSON line for each non-blank input line, in input order. status becomes 1 on any
// malformed line or field error and never goes back to 0. view, detail and chartYears are reused
// from line to line.
int RunClockBatch(ByteSource& src, ByteSink& sink, bool extended, bool later, std::optional<YearRange> years) {
    const ClockTails tails{extended, years};
    LineReader reader(src);
    CollectingView view;
    std::optional<DetailedChart> detail;
    std::optional<ChartYears> chartYears;
    std::string text;
    std::size_t lineNumber = 0;
    int status = 0;
    while (const auto line = reader.Next()) {
        ++lineNumber;
        // A too-long line is never skipped as blank; it always gets its own error line.
        if (!line->tooLong && IsBlankLine(line->text)) continue;
        text.clear();
        // Only the first eight fields are stored, but count keeps counting, so a line of 9 or 20
        // fields reports its true count. Only a count of exactly 7 is ever parsed.
        std::array<std::string_view, 8> fields{};
        std::size_t count = 0;
        if (!line->tooLong) {
            std::string_view rest = line->text;
            while (true) {
                // Runs of spaces, tabs, CR, VT and FF count as one separator, and leading or
                // trailing ones are ignored. A CR before the line end is therefore dropped.
                const std::size_t start = rest.find_first_not_of(" \t\r\v\f");
                if (start == std::string_view::npos) break;
                rest.remove_prefix(start);
                // For the last field find_first_of gives npos, which std::min turns into the
                // remaining size.
                const std::size_t end = std::min(rest.find_first_of(" \t\r\v\f"), rest.size());
                if (count < fields.size()) fields[count] = rest.substr(0, end);
                ++count;
                rest.remove_prefix(end);
            }
        }
        ClockParse p;
        // A too-long line is not split; its fields are never examined.
        if (line->tooLong) {
            p.error = "line is longer than 1024 bytes";
        } else if (count != 7) {
            p.error = "expected 7 fields ";
            p.error += ClockFieldsText;
            p.error += ", found ";
            p.error += std::to_string(count);
        } else {
            p = ParseClockFields(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]);
        }
        if (p.input) {
            // The one --later flag applies to every line of the batch.
            p.input->entry.later = later;
            try {
                // Convert and ChartInputOf can throw BirthTimeError, handled below. The return
                // value of CalculateFor is not examined here.
                const BirthTimeResult r = birth_time::Convert(p.input->entry);
                const ChartInput in = birth_time::ChartInputOf(r, p.input->sex);
                CalculateFor(in, tails, false, view, detail, chartYears);
                AppendClockChartJson(text, r, in, view, tails, detail, chartYears);
            } catch (const BirthTimeError& e) {
                // A field kind becomes {"line":N,...} and sets status. Any other kind echoes the
                // line's fields with the message and leaves status as it was.
                if (IsFieldError(e.Kind())) {
                    AppendLineErrorJson(text, lineNumber, e.what());
                    status = 1;
                } else {
                    AppendClockErrorJson(text, *p.input, e.what());
                }
            }
        } else {
            AppendLineErrorJson(text, lineNumber, p.error);
            status = 1;
        }
        text += '\n';
        // Each line's output is written before the next line is read.
        sink.Write(text);
    }
    return status;
}

// Usage errors return 2, bad values or a birth that gives no chart return 1, and success returns
// 0. All error text goes to err, except the JSON error object.
int RunClockCommand(const ClockOptions& o, std::span<const std::string_view> fields, bool json, bool batch,
                    bool extended, std::optional<YearRange> years, ByteSource& in, ByteSink& out, ByteSink& err) {
    const ClockTails tails{extended, years};
    if (batch) {
        // In the batch the clock, zone, longitude and place come from each line, so only a bare
        // --clock and --later are accepted here.
        if (o.clock || o.zone || o.longitude || o.place) {
            Say(err, "--batch --clock reads lines of ", ClockFieldsText);
            Say(err, "and takes no clock time, zone, longitude or place; see korvilen-chart --help");
            return 2;
        }
        if (!fields.empty()) {
            Say(err, "--batch reads its charts from standard input and takes no fields;"
                     " see korvilen-chart --help");
            return 2;
        }
        return RunClockBatch(in, out, extended, o.later, years);
    }
    // Reached when --zone, --longitude, --place or --later comes without a clock value. This
    // includes a bare --clock outside --batch, since that sets only clockFlag.
    if (!o.clock) {
        Say(err, "--zone, --longitude, --place and --later go with --clock HH:MM; see korvilen-chart --help");
        return 2;
    }
    // Exactly one source of zone and longitude is allowed: with --place, neither --zone nor
    // --longitude; without it, both. --zone alone fails, and so does --place with --zone.
    if (o.place ? o.zone || o.longitude : !o.zone || !o.longitude) {
        Say(err, "--clock needs either --zone ZONE and --longitude LON, or --place NAME;"
                 " see korvilen-chart --help");
        return 2;
    }
    // The clock time replaces HOUR, so four fields remain.
    if (fields.size() != 4) {
        Say(err, "with --clock expected DAY MONTH YEAR SEX; see korvilen-chart --help");
        return 2;
    }
    std::string zone(o.zone.value_or(""));
    std::string longitude(o.longitude.value_or(""));
    std::string placeName;
    std::optional<double> latitude;
    if (o.place) {
        // An unknown or ambiguous place returns 1 with ChoosePlace's message.
        PlaceChoice place = ChoosePlace(*o.place);
        if (!place.error.empty()) {
            Say(err, place.error);
            return 1;
        }
        zone = std::move(place.zone);
        longitude = std::move(place.longitude);
        placeName = std::move(place.name);
        latitude = place.latitude;
    }
    ClockParse p = ParseClockFields(fields[0], fields[1], fields[2], *o.clock, zone, longitude, fields[3]);
    if (!p.input) {
        Say(err, p.error);
        return 1;
    }
    // Only the single command sets place and latitude; RunClockBatch leaves them unset.
    p.input->entry.later = o.later;
    p.input->entry.place = placeName;
    p.input->entry.latitude = latitude;
    std::string text;
    try {
        const BirthTimeResult r = birth_time::Convert(p.input->entry);
        const ChartInput chart = birth_time::ChartInputOf(r, p.input->sex);
        CollectingView view;
        std::optional<DetailedChart> detail;
        std::optional<ChartYears> chartYears;
        // The text always carries the detailed chart; the JSON only with --extended.
        CalculateFor(chart, tails, !json, view, detail, chartYears);
        if (json) {
            AppendClockChartJson(text, r, chart, view, tails, detail, chartYears);
            text += '\n';
        } else {
            birth_time::AppendStepsText(text, r);
            text += '\n';
            AppendChartText(text, chart, view, detail);
            // The years section is written only when --years was given and the calculation filled
            // chartYears.
            if (years && chartYears) {
                text += '\n';
                AppendYearsText(text, *chartYears, *years);
            }
        }
    } catch (const BirthTimeError& e) {
        // In JSON, a birth that gives no chart still goes to standard output as the echoed fields
        // with the error, as in the batch. Field errors, and every error of text output, go to
        // standard error. Both return 1.
        if (json && !IsFieldError(e.Kind())) {
            AppendClockErrorJson(text, *p.input, e.what());
            text += '\n';
            out.Write(text);
        } else {
            Say(err, e.what());
        }
        return 1;
    }
    out.Write(text);
    return 0;
}

}  // namespace korvilen::cli
