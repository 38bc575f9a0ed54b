/*
 * Writes the steps' dates, times, offsets, durations and angles in Russian, each by appending to a
 * string the caller owns. Offsets, angles and the signed decimal work on absolute values and write
 * the sign separately: the Unicode minus U+2212 for offsets and decimals, or a direction word such
 * as "з. д." for angles.
 */
#include "birth_time/format.h"

#include "calculation/chart_text.h"

#include <cmath>
#include <cstdlib>

namespace korvilen::birth_time {
namespace {

using namespace std::chrono;

constexpr std::string_view Minus = "\u2212";

// Writes the last two decimal digits of a non-negative v, leading zero included: 7 gives "07", 123
// gives "23".
void AppendTwoDigits(std::string& out, long long v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

// Degrees and whole minutes of arc, rounded to the minute.
void AppendAngle(std::string& out, double degrees, std::string_view positive, std::string_view negative) {
    // Rounded once from the absolute value to whole minutes of arc: 37.62° gives 2257, written
    // 37°37′.
    const long long minutes = std::llround(std::fabs(degrees) * 60);
    out += std::to_string(minutes / 60);
    out += "°";
    AppendTwoDigits(out, minutes % 60);
    out += "′ ";
    // The negative word appears only if the rounded value is nonzero, so −0.004° is written 0°00′
    // with the positive word.
    out += degrees < 0 && minutes != 0 ? negative : positive;
}

}  // namespace

void AppendDate(std::string& out, year_month_day date) {
    out += std::to_string(static_cast<unsigned>(date.day()));
    out += ' ';
    out += MonthGenitiveTable[static_cast<unsigned>(date.month()) - 1];
    out += ' ';
    out += std::to_string(static_cast<int>(date.year()));
}

void AppendTimeOfDay(std::string& out, seconds sinceMidnight, bool withSeconds) {
    const long long s = sinceMidnight.count();
    out += std::to_string(s / 3600);
    out += ':';
    AppendTwoDigits(out, s / 60 % 60);
    if (withSeconds) {
        out += ':';
        AppendTwoDigits(out, s % 60);
    }
}

void AppendDateTime(std::string& out, local_seconds t, bool withSeconds) {
    const local_days day = floor<days>(t);
    AppendDate(out, year_month_day{day});
    out += ", ";
    AppendTimeOfDay(out, t - day, withSeconds);
}

void AppendUtcOffset(std::string& out, seconds offset) {
    out += "UTC";
    if (offset == seconds::zero()) return;
    out += offset < seconds::zero() ? Minus : "+";
    const long long s = std::llabs(offset.count());
    out += std::to_string(s / 3600);
    // Minutes and seconds appear only when needed: 7324 s gives "UTC+2:02:04", 19800 s gives
    // "UTC+5:30".
    if (s % 3600 != 0) {
        out += ':';
        AppendTwoDigits(out, s / 60 % 60);
        if (s % 60 != 0) {
            out += ':';
            AppendTwoDigits(out, s % 60);
        }
    }
}

// Each unit is written only when nonzero: 9029 s gives "2 ч 30 мин 29 с" and 3600 s gives "1 ч".
// Seconds are also written when the whole duration is zero, so 0 gives "0 с".
void AppendDuration(std::string& out, seconds d) {
    const long long s = std::llabs(d.count());
    std::string_view space;
    if (s >= 3600) {
        out += std::to_string(s / 3600);
        out += " ч";
        space = " ";
    }
    if (s % 3600 >= 60) {
        out += space;
        out += std::to_string(s / 60 % 60);
        out += " мин";
        space = " ";
    }
    if (s % 60 != 0 || s == 0) {
        out += space;
        out += std::to_string(s % 60);
        out += " с";
    }
}

void AppendLongitude(std::string& out, double degrees) { AppendAngle(out, degrees, "в. д.", "з. д."); }

void AppendLatitude(std::string& out, double degrees) { AppendAngle(out, degrees, "с. ш.", "ю. ш."); }

void AppendSignedDecimal(std::string& out, double value) {
    // Rounded to tenths first: −14.26 becomes −143 tenths, written "−14,3"; a value that rounds to
    // zero gets a plus.
    const long long tenths = std::llround(value * 10);
    out += tenths < 0 ? Minus : "+";
    out += std::to_string(std::llabs(tenths) / 10);
    out += ',';
    out += static_cast<char>('0' + std::llabs(tenths) % 10);
}

}  // namespace korvilen::birth_time
