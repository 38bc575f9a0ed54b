// korvilen-chart --years: the chart in time as the last members of a chart's
// JSON object.
//
// "luck_pillars":[{"index":1,"stem":"庚","branch":"辰","from":"1983-09-15","to":"1993-09-15",
//                  "age":{"years":3,"months":4},"stem_god":"食神","relations":[R...],
//                  "ru":{"pillar":"Гэн-Чэнь","stem":...,"branch":...,"stem_god":...,"age":"3 года 4 мес."}},...8],
// "relations":[{"kind":"combination","a":"year","b":"month","pair":"巳申"},...],
// "years":[{"year":2026,"stem":"丙","branch":"午","start":"2026-02-04","start_exact":false,
//           "stem_god":"偏印","hidden":[...],"luck_pillar":5,"next_luck_pillar":0,"relations":[R...],
//           "ru":{"pillar":"Бин-У","stem":...,"branch":...,"stem_god":...,"start":"около 4 февраля"}},...]
// R = {"kind":"clash","with":"day","pair":"子午"}, and a whole trio
// {"kind":"trio","with":"year","and":"day","pair":"申子辰"}; the chart's own whole trio has
// "a", "b" and "c". The words of a relation are the text's and the window's; a JSON reader has
// the kinds.
#include <array>
#include <charconv>
#include <span>

#include "cli/chart_cli.h"

namespace korvilen::cli {
namespace {

// "2026-02-04"
void AppendIsoDate(std::string& out, std::chrono::year_month_day d) {
    std::array<char, 16> buf{};
    char* p = buf.data();
    const auto two = [&p](unsigned v) {
        *p++ = static_cast<char>('0' + v / 10);
        *p++ = static_cast<char>('0' + v % 10);
    };
    const auto y = static_cast<unsigned>(static_cast<int>(d.year()));
    two(y / 100);
    two(y % 100);
    *p++ = '-';
    two(static_cast<unsigned>(d.month()));
    *p++ = '-';
    two(static_cast<unsigned>(d.day()));
    out += '"';
    out.append(buf.data(), p);
    out += '"';
}

void AppendStemAndBranch(std::string& out, Pillar p) {
    AppendJsonMember(out, "stem", GanTable[static_cast<std::size_t>(p.gan - 1)].glyph);
    out += ',';
    AppendJsonMember(out, "branch", ZhiTable[static_cast<std::size_t>(p.zhi - 1)].glyph);
}

// "ru":{"pillar":"Бин-У","stem":"Бин (3) - ЯО","branch":"У (7) - ЯО","stem_god":"..." without its
// closing brace.
void AppendRuStart(std::string& out, Pillar p, TenGod god) {
    out += "\"ru\":{\"pillar\":";
    std::string name;
    AppendPillarName(name, p);
    AppendJsonString(out, name);
    out += ',';
    AppendJsonMember(out, "stem", GanTable[static_cast<std::size_t>(p.gan - 1)].label);
    out += ',';
    AppendJsonMember(out, "branch", ZhiTable[static_cast<std::size_t>(p.zhi - 1)].label);
    out += ',';
    AppendJsonMember(out, "stem_god", Describe(god).ru);
}

// The words a relation is written with, from the tables, need no escaping,
// so they are written as they are. With the years' parts below written once
// (PartsOf), 2000 charts over 1924-2100 take 0.30 s instead of 0.49 s
// (scripts/bench-years.sh measures the whole batch).
constexpr bool PlainInJson(std::string_view s) noexcept {
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') return false;
    return true;
}
constexpr bool RelationWordsArePlain() noexcept {
    for (const RelationTermRow& row : RelationTermTable)
        if (!PlainInJson(row.key)) return false;
    for (const RelationPlaceRow& row : RelationPlaceTable)
        if (!PlainInJson(row.key)) return false;
    for (const GanRow& row : GanTable)
        if (!PlainInJson(row.glyph)) return false;
    for (const ZhiRow& row : ZhiTable)
        if (!PlainInJson(row.glyph)) return false;
    return true;
}
static_assert(RelationWordsArePlain());

// {"kind":"clash","with":"day","pair":"子午"}: the places under the given keys.
void AppendRelation(std::string& out, const Relation& r, std::span<const std::string_view> keys) {
    out += "{\"kind\":\"";
    out += Describe(r.kind).key;
    out += '"';
    for (std::size_t k = 0; k < keys.size(); ++k) {
        out += ",\"";
        out += keys[k];
        out += "\":\"";
        out += Describe(r.places[k]).key;
        out += '"';
    }
    out += ",\"pair\":\"";
    AppendRelationChars(out, r);
    out += "\"}";
}

// The relations of one pillar with others: "with" (and "and") name them.
void AppendRelationsWith(std::string& out, const RelationList& list) {
    constexpr std::array<std::string_view, 2> keys{"with", "and"};
    out += "\"relations\":[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += ',';
        AppendRelation(out, list[i], std::span(keys).first(list[i].size - 1u));
    }
    out += ']';
}

// The chart's own relations: "a", "b" (and "c") name its pillars.
void AppendChartRelations(std::string& out, const RelationList& list) {
    constexpr std::array<std::string_view, 3> keys{"a", "b", "c"};
    out += "\"relations\":[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += ',';
        AppendRelation(out, list[i], std::span(keys).first(list[i].size));
    }
    out += ']';
}

void AppendLuckPillar(std::string& out, const DatedLuckPillar& l) {
    out += '{';
    AppendJsonNumber(out, "index", l.index);
    out += ',';
    AppendStemAndBranch(out, l.pillar);
    out += ",\"from\":";
    AppendIsoDate(out, l.from);
    out += ",\"to\":";
    AppendIsoDate(out, l.to);
    out += ",\"age\":{";
    AppendJsonNumber(out, "years", l.ageYears);
    out += ',';
    AppendJsonNumber(out, "months", l.ageMonths);
    out += "},";
    AppendJsonMember(out, "stem_god", Describe(l.stemGod).hanzi);
    out += ',';
    AppendRelationsWith(out, l.relations);
    out += ',';
    AppendRuStart(out, l.pillar, l.stemGod);
    TextBuffer age;
    FormatAge(age, l.ageYears, l.ageMonths);
    out += ',';
    AppendJsonMember(out, "age", age.view());
    out += "}}";
}

// A year's members that follow from the year and the day stem alone: up to
// its luck pillars, and its "ru"; written once for each year and day stem
// and then copied (see PlainInJson for what it buys).
struct YearParts {
    std::string head;  // {"year":...,"hidden":[...],
    std::string ru;    // "ru":{...}}
};

const YearParts& PartsOf(const YearReading& y, int dayGan) {
    constexpr int Years = LastReadingYear - FirstReadingYear + 1;
    thread_local std::array<YearParts, Years * 10> parts;
    YearParts& p = parts[static_cast<std::size_t>((y.year - FirstReadingYear) * 10 + dayGan - 1)];
    if (!p.head.empty()) return p;
    p.head += '{';
    AppendJsonNumber(p.head, "year", y.year);
    p.head += ',';
    AppendStemAndBranch(p.head, y.pillar);
    p.head += ",\"start\":";
    AppendIsoDate(p.head, y.start.day);
    p.head += y.start.exact ? ",\"start_exact\":true," : ",\"start_exact\":false,";
    AppendJsonMember(p.head, "stem_god", Describe(y.stemGod).hanzi);
    p.head += ",\"hidden\":";
    AppendHiddenStemsJson(p.head, y.Hidden());
    p.head += ',';
    AppendRuStart(p.ru, y.pillar, y.stemGod);
    std::string start;
    AppendYearStart(start, y.start);
    p.ru += ',';
    AppendJsonMember(p.ru, "start", start);
    p.ru += "}}";
    return p;
}

void AppendYear(std::string& out, const YearReading& y, int dayGan) {
    const YearParts& parts = PartsOf(y, dayGan);
    out += parts.head;
    AppendJsonNumber(out, "luck_pillar", y.luck);
    out += ',';
    AppendJsonNumber(out, "next_luck_pillar", y.nextLuck);
    out += ',';
    AppendRelationsWith(out, y.relations);
    out += ',';
    out += parts.ru;
}

}  // namespace

void AppendYearsTail(std::string& out, const std::optional<ChartYears>& years, YearRange range) {
    if (!years) {
        out += ",\"luck_pillars\":null,\"relations\":null,\"years\":null}";
        return;
    }
    out += ",\"luck_pillars\":[";
    for (const DatedLuckPillar& l : years->luck) {
        if (l.index > 1) out += ',';
        AppendLuckPillar(out, l);
    }
    out += "],";
    AppendChartRelations(out, years->relations);
    out += ",\"years\":[";
    bool first = true;
    for (int year = range.first; year <= range.last; ++year)
        if (const auto y = ReadYear(*years, year)) {
            if (!first) out += ',';
            first = false;
            AppendYear(out, *y, years->DayGan());
        }
    out += "]}";
}

}  // namespace korvilen::cli
