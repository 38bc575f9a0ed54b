/*
 * Finds how stems and branches stand to each other and puts it into words. Two grids, built at
 * compile time from the pair tables, hold every pair's relations in RelationKind order.
 * BranchRelations and StemRelations look pairs up in them. AddPair and WholeTrio fill a
 * RelationList, either for a chart's own pillars (ChartRelations) or for one pillar against others
 * (RelationsWith). The Append functions render a Relation's characters and places in Russian.
 */
#include "readings/relations.h"

#include <charconv>
#include <stdexcept>

namespace korvilen {
namespace {

template <std::size_t N>
using PairGrid = std::array<std::array<PairRelations, N>, N>;

// Enters a pair of a table in both orders. A pair given a relation more than
// PairRelations holds stops the compilation (an index out of range is no
// constant expression).
template <std::size_t N>
constexpr void Put(PairGrid<N>& grid, RelationKind kind, CharPair pair) {
    const auto put = [&](int a, int b) {
        PairRelations& r = grid[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)];
        r.items[r.count++] = {kind, pair};
    };
    put(pair.first, pair.second);
    // A branch paired with itself, as in self punishment, is entered once, so 午午 holds one
    // relation, not two.
    if (pair.first != pair.second) put(pair.second, pair.first);
}

// Every pair's relations, read from the tables once; filled table by table
// in the order of RelationKind, so each pair lists its relations in that order.
constexpr PairGrid<12> BranchGrid = [] {
    PairGrid<12> grid{};
    for (const CharPair p : ClashTable) Put(grid, RelationKind::Clash, p);
    for (const CharPair p : CombinationTable) Put(grid, RelationKind::Combination, p);
    for (const CharPair p : HarmTable) Put(grid, RelationKind::Harm, p);
    for (const CharPair p : PunishmentTable) Put(grid, RelationKind::Punishment, p);
    // Each two branches of a trio are entered as a Trio relation of their own, a half trio. The
    // trios share no branch, so a pair holds at most one of these.
    for (const auto& trio : TrioTable)
        for (std::size_t i = 0; i < trio.size(); ++i)
            for (std::size_t j = i + 1; j < trio.size(); ++j) Put(grid, RelationKind::Trio, {trio[i], trio[j]});
    return grid;
}();

constexpr PairGrid<10> StemGrid = [] {
    PairGrid<10> grid{};
    for (const CharPair p : StemCombinationTable) Put(grid, RelationKind::StemCombination, p);
    for (const CharPair p : StemClashTable) Put(grid, RelationKind::StemClash, p);
    return grid;
}();

static_assert(BranchGrid[2][5].count == 2 && BranchGrid[2][5].items[0].kind == RelationKind::Harm &&
              BranchGrid[2][5].items[1].kind == RelationKind::Punishment);  // 寅巳
static_assert(BranchGrid[6][6].count == 1 && BranchGrid[0][0].count == 0);   // 午午, but not 子子
static_assert(StemGrid[4][9].items[0].kind == RelationKind::StemCombination);  // 戊癸

Relation PairRelationOf(const PairRelation& p, std::span<const RelationPlace> places) {
    // chars take the pair as its table writes it, with the third left 0; places take as many
    // entries as are given, at most three.
    Relation r{p.kind, 2, {static_cast<std::uint8_t>(p.chars.first), static_cast<std::uint8_t>(p.chars.second), 0}, {}};
    for (std::size_t i = 0; i < places.size(); ++i) r.places[i] = places[i];
    return r;
}

// The branches' relations of two pillars, then their stems'.
void AddPair(RelationList& list, Pillar a, Pillar b, std::span<const RelationPlace> places) {
    const PairRelations branches = BranchRelations(a.zhi, b.zhi);
    const PairRelations stems = StemRelations(a.gan, b.gan);
    for (const PairRelation& p : branches.all()) list.Add(PairRelationOf(p, places));
    for (const PairRelation& p : stems.all()) list.Add(PairRelationOf(p, places));
}

Relation TrioRelationOf(const std::array<int, 3>& trio, std::span<const RelationPlace> places) {
    Relation r{RelationKind::Trio, 3,
               {static_cast<std::uint8_t>(trio[0]), static_cast<std::uint8_t>(trio[1]), static_cast<std::uint8_t>(trio[2])},
               {}};
    for (std::size_t i = 0; i < places.size(); ++i) r.places[i] = places[i];
    return r;
}

bool IsLuck(RelationPlace p) noexcept { return p == RelationPlace::Luck || p == RelationPlace::NextLuck; }

void AppendPlace(std::string& out, RelationPlace p, int luck, int nextLuck) {
    out += Describe(p).genitive;
    // Only luck places carry a number, and only when it is above 0, so chart text, which passes 0
    // and 0, gets none. Luck with luck 5 gives "столпа удачи 5".
    const int number = p == RelationPlace::Luck ? luck : p == RelationPlace::NextLuck ? nextLuck : 0;
    if (number > 0) {
        std::array<char, 12> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
        out += ' ';
        out.append(digits.data(), end);
    }
}

// "дня и часа", "года, месяца и дня"
void AppendPlaces(std::string& out, std::span<const RelationPlace> places, int luck, int nextLuck) {
    for (std::size_t i = 0; i < places.size(); ++i) {
        // The last joint is " и " and the others are ", ".
        if (i > 0) out += i + 1 == places.size() ? " и " : ", ";
        AppendPlace(out, places[i], luck, nextLuck);
    }
}

void AppendCharsInBrackets(std::string& out, const Relation& r) {
    out += " (";
    AppendRelationChars(out, r);
    out += ')';
}

}  // namespace

PairRelations BranchRelations(int a, int b) noexcept {
    if (a < 1 || a > 12 || b < 1 || b > 12) return {};
    return BranchGrid[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)];
}

PairRelations StemRelations(int a, int b) noexcept {
    if (a < 1 || a > 10 || b < 1 || b > 10) return {};
    return StemGrid[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)];
}

std::optional<std::array<int, 3>> WholeTrio(int a, int b, int c) noexcept {
    // Repeated branches are refused, since 子子辰 would otherwise pass the membership test against
    // 申子辰.
    if (a == b || b == c || a == c) return std::nullopt;
    for (const auto& trio : TrioTable) {
        const auto in = [&trio](int z) { return z == trio[0] || z == trio[1] || z == trio[2]; };
        // The trio comes back in table order whatever the argument order: 1, 5, 9 gives 9, 1, 5.
        if (in(a) && in(b) && in(c)) return trio;
    }
    return std::nullopt;
}

void RelationList::Add(const Relation& r) {
    if (size_ == Capacity) throw std::length_error("more relations than the list holds");
    items_[size_++] = r;
}

RelationList ChartRelations(std::span<const Pillar, 4> p) {
    RelationList list;
    // Index i of the span becomes RelationPlace i, so the pillars must come in the order year,
    // month, day, hour.
    const auto place = [](std::size_t i) { return static_cast<RelationPlace>(i); };
    for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = i + 1; j < p.size(); ++j) {
            const std::array<RelationPlace, 2> places{place(i), place(j)};
            AddPair(list, p[i], p[j], places);
        }
    // Four pillars give four triples. Each triple that forms a whole trio adds one three-place
    // relation, after all the pair relations.
    for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = i + 1; j < p.size(); ++j)
            for (std::size_t k = j + 1; k < p.size(); ++k)
                if (const auto trio = WholeTrio(p[i].zhi, p[j].zhi, p[k].zhi)) {
                    const std::array<RelationPlace, 3> places{place(i), place(j), place(k)};
                    list.Add(TrioRelationOf(*trio, places));
                }
    return list;
}

RelationList RelationsWith(Pillar subject, std::span<const PlacedPillar> others) {
    RelationList list;
    // Only the others in a trio with the subject can complete it; looking for
    // whole trios among them alone, 2000 charts over 1924-2100 take 0.22 s
    // instead of 0.30 s.
    std::array<std::size_t, 8> partners{};
    std::size_t partnerCount = 0;
    for (std::size_t i = 0; i < others.size(); ++i) {
        const PlacedPillar& o = others[i];
        const std::size_t before = list.size();
        const std::array<RelationPlace, 1> places{o.place};
        AddPair(list, subject, o.pillar, places);
        // Only the relations just added for this other are scanned. A Trio among them marks the
        // other as a half-trio partner, and since trios share no branch, each other is recorded at
        // most once.
        for (std::size_t k = before; k < list.size(); ++k)
            if (list[k].kind == RelationKind::Trio && partnerCount < partners.size()) partners[partnerCount++] = i;
    }
    for (std::size_t a = 0; a < partnerCount; ++a)
        for (std::size_t b = a + 1; b < partnerCount; ++b) {
            const PlacedPillar& i = others[partners[a]];
            const PlacedPillar& j = others[partners[b]];
            if (IsLuck(i.place) && IsLuck(j.place)) continue;
            // Both partners already share a trio with the subject, so WholeTrio fails only when
            // their two branches are equal.
            if (const auto trio = WholeTrio(subject.zhi, i.pillar.zhi, j.pillar.zhi)) {
                // The subject's own place is left out; only the two others are named.
                const std::array<RelationPlace, 2> places{i.place, j.place};
                list.Add(TrioRelationOf(*trio, places));
            }
        }
    return list;
}

void AppendRelationChars(std::string& out, const Relation& r) {
    const bool stems = Describe(r.kind).stems;
    for (std::size_t i = 0; i < r.size; ++i) {
        // chars count from 1, and the kind's stems flag picks GanTable or ZhiTable for the glyph.
        const std::size_t n = r.chars[i] - 1u;
        out += stems ? GanTable[n].glyph : ZhiTable[n].glyph;
    }
}

void AppendChartRelationText(std::string& out, const Relation& r) {
    const RelationTermRow& row = Describe(r.kind);
    out += row.word;
    out += row.stems ? " стволов " : " ветвей ";
    // A chart relation names a place for each character: two for a pair, three for a whole trio.
    AppendPlaces(out, std::span<const RelationPlace>(r.places.data(), r.size), 0, 0);
    AppendCharsInBrackets(out, r);
}

void AppendRelationText(std::string& out, const Relation& r, int luck, int nextLuck) {
    const RelationTermRow& row = Describe(r.kind);
    out += row.word;
    // A half trio has size 2 and so reads "с ветвью"; only a whole trio takes "с ветвями".
    out += row.stems ? " со стволом " : r.size == 3 ? " с ветвями " : " с ветвью ";
    // There is one place fewer than characters because the subject pillar is not named, which
    // leaves one other for a pair and two for a whole trio.
    AppendPlaces(out, std::span<const RelationPlace>(r.places.data(), r.size - 1u), luck, nextLuck);
    AppendCharsInBrackets(out, r);
}

}  // namespace korvilen
