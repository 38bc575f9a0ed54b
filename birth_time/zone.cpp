/*
 * Resolves a birthplace's zone name to a zone of the date/tz database and reads, for a wall-clock
 * time, the UTC offset, abbreviation and kind of time its clocks kept. The constructor throws
 * BirthTimeError for an empty name, "localtime" or a name the database lacks. Read asks the zone
 * how the clock time maps to UTC: a time the clocks skipped throws, with a Russian message naming
 * the change. For a time that happened twice, one reading is taken and a Note says which,
 * describing both. The file-local helpers only build those Russian texts.
 */
#include "birth_time/zone.h"

#include "birth_time/format.h"
#include "places/fold.h"

#include <date/tz.h>

#include <algorithm>
#include <stdexcept>

namespace korvilen::birth_time {
namespace {

using namespace std::chrono;

// Copies the tick count across, because date/tz has its own local_seconds type distinct from
// std::chrono's.
date::local_seconds ToDate(local_seconds t) { return date::local_seconds{t.time_since_epoch()}; }

ZoneTime ZoneTimeOf(const date::sys_info& info) {
    // Any daylight saving at all counts as summer time, and it is tested before the mean-time
    // checks.
    if (info.save != minutes::zero()) return ZoneTime::Summer;
    // A town's mean time: the database calls the oldest one LMT; others
    // (Kyiv's KMT, Minsk's MMT) show it by their odd seconds.
    if (info.abbrev == "LMT" || info.offset % minutes{1} != seconds::zero()) return ZoneTime::LocalMean;
    // A whole-minute offset that is neither saved nor called LMT, e.g. MSK's UTC+3.
    return ZoneTime::Standard;
}

// "MSD, UTC+4"
void AppendReading(std::string& out, const date::sys_info& info) {
    out += info.abbrev;
    out += ", ";
    AppendUtcOffset(out, info.offset);
}

// A wall-clock moment, with its date when that is not the entered date.
void AppendMoment(std::string& out, local_seconds t, year_month_day entered) {
    // Floors to the day so that the time of day is what remains; floor also keeps times before
    // 1970 on their own day.
    const local_days day = floor<days>(t);
    AppendTimeOfDay(out, t - day, false);
    if (year_month_day{day} != entered) {
        out += ' ';
        AppendDate(out, year_month_day{day});
    }
}

// "в 0:00 часы перевели на 1 ч вперёд (с MSK, UTC+3 на MSD, UTC+4), на 1:00"
void AppendChange(std::string& out, const date::sys_info& before, const date::sys_info& after,
                  year_month_day entered) {
    // The change happens at the instant the earlier reading ends; adding each reading's offset to
    // it gives the wall clock before and after. For example, MSK (UTC+3) ending at 21:00 UTC with
    // MSD (UTC+4) after it gives 0:00 and 1:00.
    const sys_seconds at = before.end;
    const local_seconds from{at.time_since_epoch() + before.offset};
    const local_seconds to{at.time_since_epoch() + after.offset};
    out += "в ";
    AppendMoment(out, from, entered);
    out += " часы перевели на ";
    // The amount is printed unsigned; the direction word that follows carries the sign.
    AppendDuration(out, abs(after.offset - before.offset));
    out += after.offset > before.offset ? " вперёд" : " назад";
    out += " (с ";
    AppendReading(out, before);
    out += " на ";
    AppendReading(out, after);
    out += "), на ";
    AppendMoment(out, to, entered);
}

// "Время 0:30 по часам 1 апреля 1981"
void AppendClock(std::string& out, local_seconds clock) {
    const local_days day = floor<days>(clock);
    out += "Время ";
    AppendTimeOfDay(out, clock - day, false);
    out += " по часам ";
    AppendDate(out, year_month_day{day});
}

}  // namespace

// zone_ starts null, so both a rejected name and a failed lookup reach the throw below.
TimeZone::TimeZone(std::string_view name) : zone_(nullptr) {
    // "localtime" is this computer's own setting, never a birthplace's.
    if (!name.empty() && name != "localtime") {
        try {
            // locate_zone throws std::runtime_error for a name it does not know; catching it gives
            // every failure the same message.
            zone_ = date::locate_zone(name);
        } catch (const std::runtime_error&) {
            zone_ = nullptr;
        }
    }
    if (!zone_) {
        std::string message = "Часового пояса «";
        message += places::ReplaceInvalidUtf8(name);  // the name may come from any bytes of a batch
        message += "» нет в базе часовых поясов (например, Europe/Moscow, Asia/Novosibirsk).";
        throw BirthTimeError(ErrorKind::UnknownZone, message);
    }
}

// zone_ is never null here, because the constructor throws rather than leave it null.
std::string_view TimeZone::Name() const noexcept { return zone_->name(); }

ZoneReading TimeZone::Read(local_seconds clock, bool later) const {
    const date::local_info info = zone_->get_info(ToDate(clock));
    // The entered date decides whether a change moment must also print its date (see
    // AppendMoment).
    const year_month_day entered{floor<days>(clock)};
    if (info.result == date::local_info::nonexistent) {
        std::string message;
        AppendClock(message, clock);
        message += " в поясе ";
        message += zone_->name();
        message += " не наступало: ";
        AppendChange(message, info.first, info.second, entered);
        message += '.';
        throw BirthTimeError(ErrorKind::SkippedTime, message);
    }
    // `later` matters only for a repeated time; for a unique time info.first is the single
    // reading.
    const bool second = info.result == date::local_info::ambiguous && later;
    const date::sys_info& taken = second ? info.second : info.first;
    ZoneReading r{taken.offset, taken.abbrev, ZoneTimeOf(taken), std::nullopt};
    if (info.result == date::local_info::ambiguous) {
        std::string text;
        AppendClock(text, clock);
        text += " было дважды: ";
        AppendChange(text, info.first, info.second, entered);
        text += ". Взято ";
        text += second ? "второе прохождение (" : "первое прохождение (";
        AppendReading(text, taken);
        text += second ? "); первое (" : "); второе (";
        AppendReading(text, second ? info.first : info.second);
        text += ") можно выбрать.";
        // The note's kind records which pass was taken, so a caller can offer the other.
        r.repeated = Note{second ? NoteKind::RepeatedLater : NoteKind::RepeatedEarlier, std::move(text)};
    }
    return r;
}

}  // namespace korvilen::birth_time
