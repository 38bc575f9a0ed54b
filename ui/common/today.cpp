/*
 * Gives today's date from QDate::currentDate, unless a day has been set: that day is kept in a
 * function-local optional and wins while it holds a value.
 */
#include "today.h"

#include <QDate>

namespace korvilen::ui {
namespace {

std::optional<std::chrono::year_month_day>& SetDay() {
    static std::optional<std::chrono::year_month_day> day;
    return day;
}

}  // namespace

std::chrono::year_month_day Today() {
    if (SetDay()) return *SetDay();
    const QDate d = QDate::currentDate();
    return std::chrono::year{d.year()} / d.month() / d.day();
}

void SetToday(std::optional<std::chrono::year_month_day> day) { SetDay() = day; }

}  // namespace korvilen::ui
