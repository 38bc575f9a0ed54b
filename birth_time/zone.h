// One zone of the time-zone database: what its clocks meant at a clock time.
//
// The database is the system's (tzdata in /usr/share/zoneinfo), read through
// Howard Hinnant's date/tz, the library C++20's time zones were made from
// (GCC 12's <chrono> has no time-zone database yet). Nothing of it shows in
// this header.
#pragma once

#include "birth_time/birth_time.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace date {
class time_zone;
}

namespace korvilen::birth_time {

struct ZoneReading {
    std::chrono::seconds offset{};  // local time minus UTC
    std::string abbreviation;
    ZoneTime zoneTime = ZoneTime::Standard;
    std::optional<Note> repeated;  // the clock time happened twice: which reading was taken
};

class TimeZone {
public:
    // Throws BirthTimeError (UnknownZone) for a name the database lacks.
    explicit TimeZone(std::string_view name);

    // The reading of a clock time on a civil date. The earlier of two
    // readings unless `later`; throws BirthTimeError (SkippedTime), naming
    // the change, when the clocks jumped over it.
    ZoneReading Read(std::chrono::local_seconds clock, bool later) const;

    std::string_view Name() const noexcept;

private:
    const date::time_zone* zone_;
};

}  // namespace korvilen::birth_time
