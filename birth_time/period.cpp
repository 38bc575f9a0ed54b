#include "birth_time/period.h"

#include "birth_time/format.h"
#include "calculation/chart_text.h"
#include "chart/catalogue.h"
#include "chart/chart_state.h"
#include "chart/pillars.h"
#include "chart/solar_month.h"

#include <array>

namespace korvilen::birth_time {
namespace {

using namespace std::chrono;

constexpr minutes NearEdge{5};

// A pillar as "戊子 (У Цзы)": the characters, then the Russian names the
// labels begin with ("У (5) - ЯЗ").
void AppendPillar(std::string& out, int gan, int zhi) {
    const GanRow& g = GanTable[static_cast<std::size_t>(gan - 1)];
    const ZhiRow& z = ZhiTable[static_cast<std::size_t>(zhi - 1)];
    out += g.glyph;
    out += z.glyph;
    out += " (";
    out += g.label.substr(0, g.label.find(" ("));
    out += ' ';
    out += z.label.substr(0, z.label.find(" ("));
    out += ')';
}

ChartState StateOf(year_month_day date, unsigned hourZhi) {
    ChartState s;
    SetInputs(s, static_cast<unsigned>(date.day()), static_cast<unsigned>(date.month()),
              static_cast<unsigned>(static_cast<int>(date.year())), hourZhi, 1);
    LookupYears(s);
    return s;
}

// The day and the hour pillar of a chart.
void AppendDayAndHour(std::string& out, const ChartState& s) {
    out += "день ";
    AppendPillar(out, DayGan(s), DayZhi(s));
    out += ", час ";
    AppendPillar(out, HourGan(s), static_cast<int>(s.HourZhi));
}

void AppendTrueSolar(std::string& out, seconds timeOfDay) {
    out += "Истинное солнечное время ";
    AppendTimeOfDay(out, timeOfDay, true);
}

// 23:00-24:00: this program's school moves the date on; the other keeps it
// and takes the next day's Rat hour, which continues the sixty-cycle.
Note OtherSchool(local_days trueDay, seconds timeOfDay, const Period& period) {
    const ChartState shown = StateOf(period.date, 1);
    const ChartState keptDay = StateOf(year_month_day{trueDay}, 1);
    std::string text;
    AppendTrueSolar(text, timeOfDay);
    text += " — час Крысы (子), которым в этой программе начинаются следующие сутки: карта строится на ";
    AppendDate(text, period.date);
    text += ", 0:00—1:00, ";
    AppendDayAndHour(text, shown);
    text += ". В школе, где сутки сменяются в полночь, день остаётся прежним — ";
    AppendDate(text, year_month_day{trueDay});
    text += ", ";
    AppendPillar(text, DayGan(keptDay), DayZhi(keptDay));
    text += ", а час тот же — ";
    AppendPillar(text, HourGan(shown), 1);
    text += ": час Крысы следующего дня, продолжающий шестидесятеричный цикл. Такую карту окно показать не может.";
    return {NoteKind::OtherMidnightSchool, std::move(text)};
}

// "5:00—7:00 и 7:00—9:00"; across 23:00 the dates are named too.
void AppendNeighbours(std::string& out, int edgeHour, local_days day) {
    if (edgeHour == 23) {
        out += "21:00—23:00 (";
        AppendDate(out, year_month_day{day});
        out += ") и 0:00—1:00 (";
        AppendDate(out, year_month_day{day + days{1}});
        out += ')';
        return;
    }
    const auto index = static_cast<std::size_t>((edgeHour + 1) / 2);  // the period that begins there
    out += HourListTexts[index - 1];
    out += " и ";
    out += HourListTexts[index];
}

// "в 2 мин от границы периодов", "ровно на границе периодов"; "в 3 мин от
// полуночи", "ровно в полночь".
void AppendDistance(std::string& out, seconds d, bool midnight) {
    if (d == seconds::zero()) {
        out += midnight ? "ровно в полночь" : "ровно на границе периодов ";
        return;
    }
    out += "в ";
    AppendDuration(out, d);
    out += midnight ? " от полуночи" : " от границы периодов ";
}

std::optional<Note> NearEdgeNote(local_days day, seconds timeOfDay) {
    std::string text;
    if (timeOfDay < NearEdge || timeOfDay > hours{24} - NearEdge) {
        // Midnight changes nothing in the window (the Rat hour runs on), but
        // in the school that changes the day at midnight it is the day's edge.
        const bool before = timeOfDay > hours{12};
        const local_days next = before ? day + days{1} : day;
        AppendTrueSolar(text, timeOfDay);
        text += ' ';
        AppendDistance(text, before ? hours{24} - timeOfDay : timeOfDay, true);
        text += ". Окно по обе её стороны показывает 0:00—1:00 ";
        AppendDate(text, year_month_day{next});
        text += ", но в школе, где сутки сменяются в полночь, от неё зависит день: ";
        AppendDate(text, year_month_day{next - days{1}});
        text += " или ";
        AppendDate(text, year_month_day{next});
        text += '.';
        return Note{NoteKind::NearBoundary, std::move(text)};
    }
    // The period edges are the odd hours 1:00 ... 23:00; within an even hour
    // the next one is the nearer, within an odd hour its own start.
    const int nearest = static_cast<int>(floor<hours>(timeOfDay).count()) | 1;
    const seconds distance = abs(timeOfDay - hours{nearest});
    if (distance > NearEdge) return std::nullopt;
    AppendTrueSolar(text, timeOfDay);
    text += ' ';
    AppendDistance(text, distance, false);
    AppendNeighbours(text, nearest, day);
    text += ": если время рождения известно неточно, сравните обе карты.";
    return Note{NoteKind::NearBoundary, std::move(text)};
}

std::optional<Note> MonthBeginsNote(const Period& period) {
    const auto span = SolarMonthSpanOf(period.date);
    if (!span || span->first != sys_days{period.date}) return std::nullopt;
    const ChartState s = StateOf(period.date, 1);
    const int month = SolarMonth(s);
    const ZhiRow& z = ZhiTable[static_cast<std::size_t>(month - 1)];
    std::string text;
    AppendDate(text, period.date);
    text += month == 3 ? " — первый день солнечного года и его месяца " : " — первый день солнечного месяца ";
    text += z.animal;
    text += " (";
    text += z.glyph;
    text += ") по таблице программы. Программа считает месяцы целыми днями, так что весь этот день уже "
            "относится к новому месяцу; в книгах месяц начинается с точного момента сезона (цзе ци) в этот день, "
            "и при рождении раньше него столп месяца";
    text += month == 3 ? " и столп года — прежние." : " — прежний.";
    return Note{NoteKind::SolarMonthBegins, std::move(text)};
}

}  // namespace

Period PeriodOf(local_seconds trueSolar) noexcept {
    const local_days day = floor<days>(trueSolar);
    const seconds timeOfDay = trueSolar - day;
    if (timeOfDay >= hours{23}) return {year_month_day{day + days{1}}, 0};
    if (timeOfDay < hours{1}) return {year_month_day{day}, 0};
    return {year_month_day{day}, static_cast<int>((timeOfDay - hours{1}) / hours{2}) + 1};
}

std::vector<Note> PeriodNotes(local_seconds trueSolar, const Period& period) {
    const local_days day = floor<days>(trueSolar);
    const seconds timeOfDay = trueSolar - day;
    std::vector<Note> notes;
    if (timeOfDay >= hours{23}) notes.push_back(OtherSchool(day, timeOfDay, period));
    if (auto n = NearEdgeNote(day, timeOfDay)) notes.push_back(std::move(*n));
    if (auto n = MonthBeginsNote(period)) notes.push_back(std::move(*n));
    return notes;
}

}  // namespace korvilen::birth_time
