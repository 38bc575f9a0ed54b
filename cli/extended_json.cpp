// korvilen-chart --extended: the detailed chart as the last member of a
// chart's JSON object.
//
// "extended":{"pillars":{"hour":P,"day":P,"month":P,"year":P},
//             "luck_start":{"days":N,"years":Y,"months":M,"ru":"9 лет 8 мес."}}
// P = {"stem":"乙","branch":"酉","stem_god":"偏财",
//      "hidden":[{"stem":"辛","god":"比肩","ru":{"stem":"Синь (8) - ИМ","god":"Друг"}}],
//      "stage":"临官","nayin":"泉中水",
//      "ru":{"stem":"И (2) - ИД","branch":"Ю (10) - ИМ","stem_god":"Непрямое богатство",
//            "stage":"Вступление в должность","nayin":"Вода источника"}}
#include <array>
#include <charconv>

#include "calculation/calculation.h"
#include "cli/chart_cli.h"

namespace korvilen::cli {

// Writes `"key":"value"` with both sides escaped by AppendJsonString. It writes no comma, so
// callers put the separators between members.
void AppendJsonMember(std::string& out, std::string_view key, std::string_view value) {
    AppendJsonString(out, key);
    out += ':';
    AppendJsonString(out, value);
}

// Writes the number bare, unlike AppendJsonMember, so the JSON reader gets a number rather than a
// string.
void AppendJsonNumber(std::string& out, std::string_view key, int value) {
    AppendJsonString(out, key);
    out += ':';
    std::array<char, 12> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

// An empty span gives "[]". The first flag puts a comma before every element but the first. Stem
// numbers start at 1, so gan 8 reads row 7 of GanTable.
void AppendHiddenStemsJson(std::string& out, std::span<const HiddenStem> hidden) {
    out += '[';
    bool first = true;
    for (const HiddenStem& h : hidden) {
        if (!first) out += ',';
        first = false;
        const GanRow& gan = GanTable[static_cast<std::size_t>(h.gan - 1)];
        out += '{';
        AppendJsonMember(out, "stem", gan.glyph);
        out += ',';
        AppendJsonMember(out, "god", Describe(h.god).hanzi);
        out += ",\"ru\":{";
        AppendJsonMember(out, "stem", gan.label);
        out += ',';
        AppendJsonMember(out, "god", Describe(h.god).ru);
        out += "}}";
    }
    out += ']';
}

namespace {

constexpr std::array<std::string_view, 4> PlaceKeys{"hour", "day", "month", "year"};  // by PillarPlace

// When stemGod is empty, the DayMaster term is used instead, so the "stem_god" member in both the
// hanzi and the "ru" parts is never left without text.
const Term& StemGod(const PillarDetail& p) noexcept { return p.stemGod ? Describe(*p.stemGod) : DayMaster; }

// Writes the glyph members first, then a "ru" object with the same keys in Russian. The "ru"
// object has no "hidden" key, because each hidden stem carries its own "ru" object.
void AppendPillar(std::string& out, const PillarDetail& p) {
    const GanRow& gan = GanTable[static_cast<std::size_t>(p.gan - 1)];
    const ZhiRow& zhi = ZhiTable[static_cast<std::size_t>(p.zhi - 1)];
    out += '{';
    AppendJsonMember(out, "stem", gan.glyph);
    out += ',';
    AppendJsonMember(out, "branch", zhi.glyph);
    out += ',';
    AppendJsonMember(out, "stem_god", StemGod(p).hanzi);
    out += ",\"hidden\":";
    AppendHiddenStemsJson(out, p.Hidden());
    out += ',';
    AppendJsonMember(out, "stage", Describe(p.stage).hanzi);
    out += ',';
    AppendJsonMember(out, "nayin", p.nayin.name.hanzi);
    out += ",\"ru\":{";
    AppendJsonMember(out, "stem", gan.label);
    out += ',';
    AppendJsonMember(out, "branch", zhi.label);
    out += ',';
    AppendJsonMember(out, "stem_god", StemGod(p).ru);
    out += ',';
    AppendJsonMember(out, "stage", Describe(p.stage).ru);
    out += ',';
    AppendJsonMember(out, "nayin", p.nayin.name.ru);
    out += "}}";
}

// A missing luck start becomes JSON null, so the "luck_start" key is still present.
void AppendLuckStart(std::string& out, const std::optional<LuckStart>& start) {
    if (!start) {
        out += "null";
        return;
    }
    out += '{';
    AppendJsonNumber(out, "days", start->days);
    out += ',';
    AppendJsonNumber(out, "years", start->years);
    out += ',';
    AppendJsonNumber(out, "months", start->months);
    out += ',';
    // The "ru" text is whatever FormatLuckStart writes for the same value, for example "9 лет 8
    // мес." for years 9 and months 8.
    TextBuffer text;
    FormatLuckStart(text, *start);
    AppendJsonMember(out, "ru", text.view());
    out += '}';
}

}  // namespace

// The caller must leave its chart object unclosed. This tail starts with a comma and closes the
// outer object itself, through "null}" or the final "}}".
void AppendExtendedTail(std::string& out, const std::optional<DetailedChart>& detail) {
    out += ",\"extended\":";
    if (!detail) {
        out += "null}";
        return;
    }
    out += "{\"pillars\":{";
    // The position in pillars matches PlaceKeys, so pillars[0] is written under "hour" and
    // pillars[3] under "year".
    for (std::size_t i = 0; i < PlaceKeys.size(); ++i) {
        if (i > 0) out += ',';
        AppendJsonString(out, PlaceKeys[i]);
        out += ':';
        AppendPillar(out, detail->pillars[i]);
    }
    out += "},\"luck_start\":";
    AppendLuckStart(out, detail->luckStart);
    out += "}}";
}

}  // namespace korvilen::cli
