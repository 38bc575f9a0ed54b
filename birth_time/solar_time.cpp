#include "birth_time/solar_time.h"

#include <cmath>
#include <numbers>

namespace korvilen::birth_time {
namespace {

constexpr double Radians(double degrees) noexcept { return degrees * std::numbers::pi / 180.0; }

// Julian centuries from J2000.0 (1 January 2000, 12:00). The formulas are
// meant for dynamical time; taken in UTC instead, the 24 to 65 seconds
// between the two in 1924-2007 move the equation of time by well under a
// tenth of a second.
double CenturiesSinceJ2000(std::chrono::sys_seconds utc) noexcept {
    constexpr double J2000 = 946728000.0;  // 2000-01-01T12:00:00Z in seconds of the Unix epoch
    constexpr double SecondsPerCentury = 36525.0 * 86400.0;
    return (static_cast<double>(utc.time_since_epoch().count()) - J2000) / SecondsPerCentury;
}

}  // namespace

// W. M. Smart's series as given in Jean Meeus, Astronomical Algorithms (2nd
// ed., 1998), chapter 28, formula 28.3, with the sun's mean longitude L0
// (25.2), mean anomaly M (25.3) and the earth's eccentricity e (25.4) of
// chapter 25, and the mean obliquity of the ecliptic (22.2) corrected for
// nutation as in 25.8; the NOAA solar calculator uses the same. Meeus's
// example 28.b (13 October 1992, 0h) gives 13 min 42.7 s, against 13 min
// 42.6 s from the sun's full theory: an error of seconds, where a period's
// edge needs minutes.
double EquationOfTimeMinutes(std::chrono::sys_seconds utc) noexcept {
    const double t = CenturiesSinceJ2000(utc);  // [-0.77, 0.08] for 1923..2008
    const double l0 = Radians(280.46646 + t * (36000.76983 + t * 0.0003032));
    const double m = Radians(357.52911 + t * (35999.05029 - t * 0.0001537));
    const double e = 0.016708634 - t * (0.000042037 + t * 0.0000001267);
    const double meanObliquity = 23.0 + (26.0 + (21.448 - t * (46.8150 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
    const double omega = Radians(125.04 - 1934.136 * t);  // the moon's ascending node
    const double obliquity = Radians(meanObliquity + 0.00256 * std::cos(omega));
    const double y = std::pow(std::tan(obliquity / 2), 2);
    const double radians = y * std::sin(2 * l0) - 2 * e * std::sin(m) + 4 * e * y * std::sin(m) * std::cos(2 * l0) -
                           0.5 * y * y * std::sin(4 * l0) - 1.25 * e * e * std::sin(2 * m);
    return radians * 180.0 / std::numbers::pi * 4.0;  // a degree of hour angle is four minutes of time
}

double MeanSolarOffsetSeconds(double longitude) noexcept { return longitude * 240.0; }

}  // namespace korvilen::birth_time
