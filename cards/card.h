// A card of the card index: a person's chart kept under a name, with the
// birth data exactly as the main window's lists held them, how the birth was
// entered as a clock time at a place (when it was), a group and notes.
#pragma once

#include "birth_time/birth_time.h"
#include "calculation/collecting_view.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace korvilen::cards {

// The birth as it was entered in the dialog "Время и место рождения": the
// clock on the wall at the place, before it became the date and period of
// the lists; the dialog's own entry, kept as it was applied.
using ClockEntry = birth_time::BirthTimeEntry;

using Timestamp = std::chrono::sys_seconds;

struct Card {
    std::int64_t id = 0;  // the index's number for it; 0 until it is stored
    std::string name;     // required: not empty and not only blanks
    ChartInput birth;     // day, month, year, hour position 1..12, sex 1 or 2
    std::optional<ClockEntry> clock;
    std::string group;
    std::string notes;
    Timestamp created{};
    Timestamp changed{};
};

// Name, birth data, clock entry, group and notes alike (the number and the
// times aside).
bool SameContent(const Card& a, const Card& b);
// The same person's card by the index's rule: the names equal when case and
// ё/е are ignored, and the same date, period and sex.
bool SameNameAndBirth(const Card& a, const Card& b);

// Raised for a card that cannot be stored: the message names the field and
// what is wrong with it, in Russian.
class CardInvalid : public std::invalid_argument {
public:
    CardInvalid(std::string field, const std::string& message)
        : std::invalid_argument(message), field_(std::move(field)) {}
    // The field as the JSON file names it ("birth.day"); empty for none.
    const std::string& Field() const noexcept { return field_; }

private:
    std::string field_;
};
// Checks every field of a card against what the index may hold: a name with
// something in it, a birth date that exists between 1924 and 2007, a period
// 1..12, sex 1 or 2, and a clock entry in range. Throws CardInvalid.
void CheckCard(const Card& card);

// "2024-05-01T09:30:00Z"; and back, empty for a text of another form or an
// impossible time.
std::string FormatTimestamp(Timestamp t);
std::optional<Timestamp> ParseTimestamp(std::string_view text);
Timestamp Now();

// The clock entry's date and time as the file and the JSON keep them:
// "1980-05-15", "09:30"; and back, empty for text of another form or out of range.
std::string IsoDate(std::chrono::year_month_day date);
std::optional<std::chrono::year_month_day> ParseIsoDate(std::string_view text);
std::string ClockTimeText(std::chrono::minutes clock);
std::optional<std::chrono::minutes> ParseClockTime(std::string_view text);

// How the card index shows the birth data: "15.05.1980", "9:00—11:00", "Ж",
// and the day pillar "戊子 У Цзы" (the day's stem and branch, characters then names).
std::string BirthDateText(const ChartInput& birth);
std::string_view SexText(int sex) noexcept;
std::string DayPillarText(const ChartInput& birth);
// The day pillar's place in the sixty-day cycle, 0 (甲子) .. 59 (癸亥): the
// order in which the card index sorts day pillars.
int DayPillarOrder(const ChartInput& birth);
// "15.05.1980 9:30"; the clock entry's date and time.
std::string ClockText(const ClockEntry& clock);

}  // namespace korvilen::cards
