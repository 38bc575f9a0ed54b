/*
 * Turns a ChartYears into Russian text. AppendYearsText writes three sections: the luck pillars in
 * dates, the chart's own relations, and one block for each year of the range that ReadYear can
 * read. Each smaller function builds one piece of a row as its own string, so the same words can
 * be reused wherever such a row is shown. Dates, ages and terms come from the formatting helpers
 * of chart_text.
 */
#include "calculation/years_text.h"

#include "calculation/chart_text.h"

namespace korvilen {
namespace {

std::string DateText(std::chrono::year_month_day d) {
    TextBuffer t;
    FormatDate(t, d);
    return std::string(t.view());
}

// An empty list still writes one line, so every block ends with either its relations or a plain
// "none". luck and nextLuck pass unchanged to AppendRelationText.
void RelationLines(std::string& out, const RelationList& list, int luck, int nextLuck, std::string_view indent) {
    if (list.empty()) {
        out += indent;
        out += "Отношений нет\n";
    }
    for (const Relation& r : list) {
        out += indent;
        AppendRelationText(out, r, luck, nextLuck);
        out += '\n';
    }
}

}  // namespace

std::string LuckInForceText(const ChartYears& c, const YearReading& y) {
    // A luck of zero or less reads as "нет". nextLuck is 1-based, so a nextLuck of 5 takes the
    // start date of c.luck[4].
    std::string text = y.luck > 0 ? std::to_string(y.luck) : std::string("нет");
    if (y.nextLuck > 0) {
        text += ", с ";
        text += DateText(c.luck[static_cast<std::size_t>(y.nextLuck - 1)].from);
        text += " — ";
        text += std::to_string(y.nextLuck);
    }
    return text;
}

std::string PillarText(Pillar p) {
    // Stem and branch are 1-based, hence the minus one into each table.
    std::string text(GanTable[static_cast<std::size_t>(p.gan - 1)].glyph);
    text += ZhiTable[static_cast<std::size_t>(p.zhi - 1)].glyph;
    text += "  ";
    AppendPillarName(text, p);
    return text;
}

std::string LuckDatesText(const DatedLuckPillar& l) { return DateText(l.from) + "—" + DateText(l.to); }

std::string LuckAgeText(const DatedLuckPillar& l) {
    TextBuffer age;
    FormatAge(age, l.ageYears, l.ageMonths);
    return std::string(age.view());
}

std::string HiddenStemsText(const YearReading& y, std::string_view separator) {
    std::string text;
    for (const HiddenStem& h : y.Hidden()) {
        // The separator goes only between stems, so one stem gives no separator and no stems give
        // an empty string.
        if (!text.empty()) text += separator;
        text += GanTable[static_cast<std::size_t>(h.gan - 1)].glyph;
        text += ' ';
        AppendTerm(text, Describe(h.god));
    }
    return text;
}

std::string LuckStartInDaysText(const LuckStart& start) {
    std::string text = DaysText(start.days);
    text += " — ";
    TextBuffer years;
    FormatLuckStart(years, start);
    text += years.view();
    return text;
}

void AppendYearsText(std::string& out, const ChartYears& c, YearRange range) {
    constexpr std::string_view Indent = "      ";
    out += "Столпы удачи по датам (начало по дням: ";
    out += LuckStartInDaysText(c.luckStart);
    out += ")\n";
    for (const DatedLuckPillar& l : c.luck) {
        out += "  ";
        WideCell(out, std::to_string(l.index), 4);
        WideCell(out, PillarText(l.pillar), 18);
        WideCell(out, LuckDatesText(l), 24);
        out += "возраст ";
        out += LuckAgeText(l);
        out += '\n';
        out += Indent;
        out += "Божество ствола: ";
        AppendTerm(out, Describe(l.stemGod));
        out += '\n';
        // Luck pillar rows pass zero for both luck numbers, unlike the year rows below.
        RelationLines(out, l.relations, 0, 0, Indent);
    }

    out += "\nОтношения в карте\n";
    if (c.relations.empty()) out += "  Отношений нет\n";
    for (const Relation& r : c.relations) {
        out += "  ";
        AppendChartRelationText(out, r);
        out += '\n';
    }

    out += "\nГоды ";
    out += std::to_string(range.first);
    // A one-year range prints as "Годы 2024", without a dash.
    if (range.last != range.first) {
        out += "—";
        out += std::to_string(range.last);
    }
    out += " (год начинается с начала весны)\n";
    for (int year = range.first; year <= range.last; ++year) {
        const auto y = ReadYear(c, year);
        // A year that ReadYear cannot read is left out without a line.
        if (!y) continue;
        out += "  ";
        WideCell(out, std::to_string(y->year), 6);
        WideCell(out, PillarText(y->pillar), 18);
        std::string begins = "начало ";
        AppendYearStart(begins, y->start);
        WideCell(out, begins, 24);
        out += "столп удачи ";
        out += LuckInForceText(c, *y);
        out += '\n';
        out += Indent;
        out += "Божество ствола: ";
        AppendTerm(out, Describe(y->stemGod));
        out += '\n';
        out += Indent;
        out += "Скрытые стволы: ";
        out += HiddenStemsText(*y, ", ");
        out += '\n';
        RelationLines(out, y->relations, y->luck, y->nextLuck, Indent);
    }
}

}  // namespace korvilen
