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

void AppendKind(std::string& out, const Relation& r) { AppendJsonMember(out, "kind", Describe(r.kind).key); }

void AppendPair(std::string& out, const Relation& r) {
    std::string chars;
    AppendRelationChars(chars, r);
    AppendJsonMember(out, "pair", chars);
}

// The relations of one pillar with others: "with" (and "and") name them.
void AppendRelationsWith(std::string& out, const RelationList& list) {
    out += "\"relations\":[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Relation& r = list[i];
        if (i > 0) out += ',';
        out += '{';
        AppendKind(out, r);
        out += ',';
        AppendJsonMember(out, "with", Describe(r.places[0]).key);
        if (r.size == 3) {
            out += ',';
            AppendJsonMember(out, "and", Describe(r.places[1]).key);
        }
        out += ',';
        AppendPair(out, r);
        out += '}';
    }
    out += ']';
}

// The chart's own relations: "a", "b" (and "c") name its pillars.
void AppendChartRelations(std::string& out, const RelationList& list) {
    constexpr std::array<std::string_view, 3> keys{"a", "b", "c"};
    out += "\"relations\":[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Relation& r = list[i];
        if (i > 0) out += ',';
        out += '{';
        AppendKind(out, r);
        for (std::size_t k = 0; k < r.size; ++k) {
            out += ',';
            AppendJsonMember(out, keys[k], Describe(r.places[k]).key);
        }
        out += ',';
        AppendPair(out, r);
        out += '}';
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

void AppendYear(std::string& out, const YearReading& y) {
    out += '{';
    AppendJsonNumber(out, "year", y.year);
    out += ',';
    AppendStemAndBranch(out, y.pillar);
    out += ",\"start\":";
    AppendIsoDate(out, y.start.day);
    out += y.start.exact ? ",\"start_exact\":true," : ",\"start_exact\":false,";
    AppendJsonMember(out, "stem_god", Describe(y.stemGod).hanzi);
    out += ",\"hidden\":";
    AppendHiddenStemsJson(out, y.Hidden());
    out += ',';
    AppendJsonNumber(out, "luck_pillar", y.luck);
    out += ',';
    AppendJsonNumber(out, "next_luck_pillar", y.nextLuck);
    out += ',';
    AppendRelationsWith(out, y.relations);
    out += ',';
    AppendRuStart(out, y.pillar, y.stemGod);
    std::string start;
    AppendYearStart(start, y.start);
    out += ',';
    AppendJsonMember(out, "start", start);
    out += "}}";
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
            AppendYear(out, *y);
        }
    out += "]}";
}

}  // namespace korvilen::cli
