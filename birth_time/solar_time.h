// The sun's time at a place: local mean solar time and the equation of time.
#pragma once

#include <chrono>

namespace korvilen::birth_time {

// The equation of time at a moment, in minutes: apparent (true) solar time
// minus mean solar time, between about -14.2 (mid-February) and +16.4
// (early November) minutes.
double EquationOfTimeMinutes(std::chrono::sys_seconds utc) noexcept;

// How far a place's mean solar time runs ahead of UTC: four minutes of time
// for each degree of longitude east (behind for west), in seconds.
double MeanSolarOffsetSeconds(double longitude) noexcept;

}  // namespace korvilen::birth_time
