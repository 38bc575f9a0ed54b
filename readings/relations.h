// How stems and branches stand to each other: the branches that clash,
// combine, harm or punish each other, the branches of one trio, the stems that
// combine or clash. Each fact is one table of pairs written in the order the
// books give them; a pair's characters are always shown in that order (子午,
// never 午子).
//
// On these tables: the relations among a chart's own four pillars, and those
// of one pillar (a year's, a luck pillar's) with the pillars of a chart.
#pragma once

#include "chart/catalogue.h"
#include "readings/term.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvilen {

enum class RelationKind : std::uint8_t {
    Clash, Combination, Harm, Punishment, Trio,  // between branches
    StemCombination, StemClash,                  // between stems
};

struct RelationTermRow {
    Term term;              // "Столкновение (冲)"
    std::string_view word;  // in a relation's words: "Столкновение с ветвью дня"
    std::string_view key;   // korvilen-chart's JSON
    bool stems;             // a relation of stems, else of branches
};

// In the order of RelationKind.
inline constexpr std::array<RelationTermRow, 7> RelationTermTable{{
    {{"冲", "Столкновение"}, "Столкновение", "clash", false},
    {{"合", "Соединение"}, "Соединение", "combination", false},
    {{"害", "Вред"}, "Вред", "harm", false},
    {{"刑", "Наказание"}, "Наказание", "punishment", false},
    {{"三合", "Тройственный союз"}, "Тройственный союз", "trio", false},
    {{"天干合", "Соединение стволов"}, "Соединение", "stem_combination", true},
    {{"天干冲", "Столкновение стволов"}, "Столкновение", "stem_clash", true},
}};

constexpr const RelationTermRow& Describe(RelationKind k) noexcept {
    return RelationTermTable[static_cast<std::size_t>(k)];
}

// ---------------------------------------------------------------- the tables

// Two stems (1..10) or branches (1..12), in the order the books write them.
struct CharPair {
    int first;
    int second;
};

// 子午 丑未 寅申 卯酉 辰戌 巳亥
inline constexpr std::array<CharPair, 6> ClashTable{{{1, 7}, {2, 8}, {3, 9}, {4, 10}, {5, 11}, {6, 12}}};
// The six combinations (六合): 子丑 寅亥 卯戌 辰酉 巳申 午未
inline constexpr std::array<CharPair, 6> CombinationTable{{{1, 2}, {3, 12}, {4, 11}, {5, 10}, {6, 9}, {7, 8}}};
// 子未 丑午 寅巳 卯辰 申亥 酉戌
inline constexpr std::array<CharPair, 6> HarmTable{{{1, 8}, {2, 7}, {3, 6}, {4, 5}, {9, 12}, {10, 11}}};
// 寅巳 巳申 申寅 (ungrateful), 丑戌 戌未 未丑 (bullying), 子卯 (rude), and the
// four that punish themselves: 辰 午 酉 亥.
inline constexpr std::array<CharPair, 11> PunishmentTable{
    {{3, 6}, {6, 9}, {9, 3}, {2, 11}, {11, 8}, {8, 2}, {1, 4}, {5, 5}, {7, 7}, {10, 10}, {12, 12}}};
// The four trios (三合), each from the branch where its element is born through
// its peak to its tomb: 申子辰 water, 亥卯未 wood, 寅午戌 fire, 巳酉丑 metal.
inline constexpr std::array<std::array<int, 3>, 4> TrioTable{{{9, 1, 5}, {12, 4, 8}, {3, 7, 11}, {6, 10, 2}}};
// 甲己 乙庚 丙辛 丁壬 戊癸
inline constexpr std::array<CharPair, 5> StemCombinationTable{{{1, 6}, {2, 7}, {3, 8}, {4, 9}, {5, 10}}};
// 甲庚 乙辛 丙壬 丁癸: the earth stems clash with none.
inline constexpr std::array<CharPair, 4> StemClashTable{{{1, 7}, {2, 8}, {3, 9}, {4, 10}}};

// One relation of a pair, with the pair as its table writes it.
struct PairRelation {
    RelationKind kind;
    CharPair chars;
};

// The relations of a pair of branches: at most two (寅巳 is a harm and a
// punishment), in the order of RelationKind.
struct PairRelations {
    std::array<PairRelation, 2> items{};
    std::size_t count = 0;

    // Only of a kept value: a span into a temporary would outlive it.
    std::span<const PairRelation> all() const& noexcept { return {items.data(), count}; }
    std::span<const PairRelation> all() const&& = delete;
};

// Two branches (1..12) in either order; a branch with itself for the self
// punishment. Empty outside the range.
PairRelations BranchRelations(int a, int b) noexcept;
// Two stems (1..10) in either order: at most one relation.
PairRelations StemRelations(int a, int b) noexcept;
// The trio (a row of TrioTable) that three branches form, if they do.
std::optional<std::array<int, 3>> WholeTrio(int a, int b, int c) noexcept;

// ---------------------------------------------------------------- relations of pillars

// Where a pillar stands: the chart's four, and the luck pillars in force in a
// year (the one of its first day, and one that begins within it).
enum class RelationPlace : std::uint8_t { Year, Month, Day, Hour, Luck, NextLuck };

struct RelationPlaceRow {
    std::string_view key;       // korvilen-chart's JSON
    std::string_view genitive;  // "ветвь дня"; a luck pillar adds its number
};

inline constexpr std::array<RelationPlaceRow, 6> RelationPlaceTable{{
    {"year", "года"},
    {"month", "месяца"},
    {"day", "дня"},
    {"hour", "часа"},
    {"luck", "столпа удачи"},
    {"next_luck", "столпа удачи"},
}};

constexpr const RelationPlaceRow& Describe(RelationPlace p) noexcept {
    return RelationPlaceTable[static_cast<std::size_t>(p)];
}

// One relation. Among a chart's own pillars, places holds every pillar of it
// (two, or three for a whole trio); for the relation of one pillar with
// others, only the others (one, or two for a whole trio).
struct Relation {
    RelationKind kind;
    std::uint8_t size;                   // characters: 2, or 3 for a whole trio
    std::array<std::uint8_t, 3> chars;   // stems or branches, in the table's order
    std::array<RelationPlace, 3> places;

    bool operator==(const Relation&) const = default;
};

// The relations of one chart or pillar, in a fixed order (see ChartRelations
// and RelationsWith).
class RelationList {
public:
    // A year's pillar has six others at most (the chart's four, two luck
    // pillars): three relations with each, or two with each of its trio,
    // whose branches then make whole trios with it; most of all 6 * 2 + 3 * 3
    // with six of its trio, three of each of its two partners' branches.
    static constexpr std::size_t Capacity = 25;

    void Add(const Relation& r);  // throws std::length_error beyond Capacity, a fault of ours
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const Relation* begin() const noexcept { return items_.data(); }
    const Relation* end() const noexcept { return items_.data() + size_; }
    const Relation& operator[](std::size_t i) const noexcept { return items_[i]; }

private:
    std::array<Relation, Capacity> items_{};
    std::size_t size_ = 0;
};

// The relations among a chart's four pillars (indexed by RelationPlace: year,
// month, day, hour): pair by pair (year and month, year and day, year and
// hour, month and day, month and hour, day and hour) the branches' relations
// and then the stems', then every three pillars whose branches form a whole
// trio.
RelationList ChartRelations(std::span<const Pillar, 4> pillars);

struct PlacedPillar {
    RelationPlace place;
    Pillar pillar;
};

// The relations of one pillar with six others at most: other by other in the order given,
// the branches' relations and then the stems', then every two others whose
// branches make a whole trio with this pillar's (never two luck pillars: they
// are not in force at once).
RelationList RelationsWith(Pillar subject, std::span<const PlacedPillar> others);

// The characters of a relation: "子午", "申子辰".
void AppendRelationChars(std::string& out, const Relation& r);
// A relation among a chart's own pillars in words:
// "Столкновение ветвей дня и часа (子午)", "Соединение стволов года и месяца (甲己)".
void AppendChartRelationText(std::string& out, const Relation& r);
// A relation of one pillar with others in words: "Столкновение с ветвью дня (子午)",
// "Соединение со стволом столпа удачи 5 (甲己)", "Тройственный союз с ветвями
// месяца и дня (申子辰)"; luck and nextLuck number the luck pillars named.
void AppendRelationText(std::string& out, const Relation& r, int luck = 0, int nextLuck = 0);

}  // namespace korvilen
