// How the steps write dates, times, offsets and angles in Russian.
#pragma once

#include <chrono>
#include <string>

namespace korvilen::birth_time {

// "1 июня 1985"
void AppendDate(std::string& out, std::chrono::year_month_day date);
// "7:30", or "6:00:29" with seconds: a time of day, hours without a leading zero.
void AppendTimeOfDay(std::string& out, std::chrono::seconds sinceMidnight, bool withSeconds);
// "1 июня 1985, 6:00:29"
void AppendDateTime(std::string& out, std::chrono::local_seconds t, bool withSeconds);
// "UTC+4", "UTC+5:30", "UTC+2:02:04", "UTC−5"
void AppendUtcOffset(std::string& out, std::chrono::seconds offset);
// "2 ч 30 мин 29 с" (the size of a duration, without its sign)
void AppendDuration(std::string& out, std::chrono::seconds d);
// "37°37′ в. д.", "74°00′ з. д."; "55°45′ с. ш.", "33°52′ ю. ш."
void AppendLongitude(std::string& out, double degrees);
void AppendLatitude(std::string& out, double degrees);
// "+2,3", "−14,3": one decimal with a decimal comma and a sign
void AppendSignedDecimal(std::string& out, double value);

}  // namespace korvilen::birth_time
