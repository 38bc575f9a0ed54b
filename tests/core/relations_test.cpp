// The relations of stems and branches: each table against its rule over the
// whole cycle and against the list the books give; several relations of one
// pair; the words of a relation.
#include "readings/relations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace korvilen {
namespace {

int ZhiOf(std::string_view glyph) {
    for (std::size_t i = 0; i < ZhiTable.size(); ++i)
        if (ZhiTable[i].glyph == glyph) return static_cast<int>(i + 1);
    return 0;
}

// "子午 丑未": the characters of each pair of a table, as the books list them.
template <std::size_t N>
std::string Listed(const std::array<CharPair, N>& table, bool stems) {
    std::string out;
    for (const CharPair& p : table) {
        if (!out.empty()) out += ' ';
        out += stems ? GanTable[p.first - 1].glyph : ZhiTable[p.first - 1].glyph;
        out += stems ? GanTable[p.second - 1].glyph : ZhiTable[p.second - 1].glyph;
    }
    return out;
}

bool Has(const PairRelations& r, RelationKind k) {
    for (const PairRelation& p : r.all())
        if (p.kind == k) return true;
    return false;
}

TEST(RelationTables, AreTheListsOfTheBooks) {
    EXPECT_EQ(Listed(ClashTable, false), "子午 丑未 寅申 卯酉 辰戌 巳亥");
    EXPECT_EQ(Listed(CombinationTable, false), "子丑 寅亥 卯戌 辰酉 巳申 午未");
    EXPECT_EQ(Listed(HarmTable, false), "子未 丑午 寅巳 卯辰 申亥 酉戌");
    EXPECT_EQ(Listed(PunishmentTable, false), "寅巳 巳申 申寅 丑戌 戌未 未丑 子卯 辰辰 午午 酉酉 亥亥");
    EXPECT_EQ(Listed(StemCombinationTable, true), "甲己 乙庚 丙辛 丁壬 戊癸");
    EXPECT_EQ(Listed(StemClashTable, true), "甲庚 乙辛 丙壬 丁癸");
    std::string trios;
    for (const auto& t : TrioTable)
        trios += std::string(ZhiTable[t[0] - 1].glyph) + std::string(ZhiTable[t[1] - 1].glyph) +
                 std::string(ZhiTable[t[2] - 1].glyph) + ' ';
    EXPECT_EQ(trios, "申子辰 亥卯未 寅午戌 巳酉丑 ");
}

TEST(RelationTables, FollowTheirRulesOverTheWholeCycle) {
    // The punishments as the books derive them: the branches of each trio, in
    // order, punish those of one season (三合 against 三会).
    const std::pair<const char*, const char*> trioAgainstSeason[] = {
        {"申子辰", "寅卯辰"}, {"寅午戌", "巳午未"}, {"巳酉丑", "申酉戌"}, {"亥卯未", "亥子丑"}};
    std::set<std::pair<int, int>> punished;
    for (const auto& [trio, season] : trioAgainstSeason)
        for (std::size_t k = 0; k < 3; ++k) {
            const int a = ZhiOf(std::string_view(trio + 3 * k, 3));
            const int b = ZhiOf(std::string_view(season + 3 * k, 3));
            punished.insert(std::minmax(a, b));
        }

    for (int a = 1; a <= 12; ++a)
        for (int b = 1; b <= 12; ++b) {
            SCOPED_TRACE(testing::Message() << ZhiTable[a - 1].glyph << ZhiTable[b - 1].glyph);
            const PairRelations r = BranchRelations(a, b);
            const bool other = a != b;
            EXPECT_EQ(Has(r, RelationKind::Clash), a - b == 6 || b - a == 6);  // six apart
            EXPECT_EQ(Has(r, RelationKind::Combination), other && (a + b) % 12 == 3);  // 子丑: 1 + 2
            EXPECT_EQ(Has(r, RelationKind::Harm), other && (a + b) % 12 == 9);         // 子未: 1 + 8
            EXPECT_EQ(Has(r, RelationKind::Trio), other && (a - b) % 4 == 0);          // four apart
            EXPECT_EQ(Has(r, RelationKind::Punishment), punished.contains(std::minmax(a, b)));
            EXPECT_FALSE(Has(r, RelationKind::StemCombination) || Has(r, RelationKind::StemClash));
            // The same relations either way round, each with the pair as its table writes it.
            const PairRelations back = BranchRelations(b, a);
            ASSERT_EQ(back.count, r.count);
            for (std::size_t i = 0; i < r.count; ++i) {
                EXPECT_EQ(back.items[i].kind, r.items[i].kind);
                EXPECT_EQ(back.items[i].chars.first, r.items[i].chars.first);
                EXPECT_EQ(std::minmax(r.items[i].chars.first, r.items[i].chars.second), std::minmax(a, b));
            }
            for (int c = 1; c <= 12; ++c)
                EXPECT_EQ(WholeTrio(a, b, c).has_value(),
                          a != b && b != c && a != c && (a - b) % 4 == 0 && (b - c) % 4 == 0)
                    << ZhiTable[c - 1].glyph;
        }
    for (int a = 1; a <= 10; ++a)
        for (int b = 1; b <= 10; ++b) {
            SCOPED_TRACE(testing::Message() << GanTable[a - 1].glyph << GanTable[b - 1].glyph);
            const PairRelations r = StemRelations(a, b);
            EXPECT_EQ(Has(r, RelationKind::StemCombination), a - b == 5 || b - a == 5);
            EXPECT_EQ(Has(r, RelationKind::StemClash), a - b == 6 || b - a == 6);
            EXPECT_LE(r.count, 1u);
        }
    EXPECT_EQ(BranchRelations(0, 1).count, 0u);
    EXPECT_EQ(BranchRelations(1, 13).count, 0u);
    EXPECT_EQ(StemRelations(11, 1).count, 0u);
}

TEST(RelationTables, AStemClashIsOfOnePolarityAndOvercomes) {
    // The stems six apart: the later one's element overcomes the earlier's.
    for (const CharPair p : StemClashTable) {
        EXPECT_EQ(PolarityOf(p.first), PolarityOf(p.second));
        EXPECT_EQ((static_cast<int>(*ElementOfGan(p.second)) + 2) % 5, static_cast<int>(*ElementOfGan(p.first)));
    }
    // A combination joins a yang stem with the yin stem its element overcomes.
    for (const CharPair p : StemCombinationTable) {
        ASSERT_NE(PolarityOf(p.first), PolarityOf(p.second));
        const int yang = PolarityOf(p.first) == Polarity::Yang ? p.first : p.second;
        const int yin = p.first + p.second - yang;
        EXPECT_EQ((static_cast<int>(*ElementOfGan(yang)) + 2) % 5, static_cast<int>(*ElementOfGan(yin)));
    }
}

TEST(RelationTables, APairMayStandInSeveralRelations) {
    struct Case {
        const char* pair;
        std::vector<RelationKind> kinds;
    };
    const Case cases[] = {
        {"寅巳", {RelationKind::Harm, RelationKind::Punishment}},
        {"巳申", {RelationKind::Combination, RelationKind::Punishment}},
        {"寅申", {RelationKind::Clash, RelationKind::Punishment}},
        {"丑未", {RelationKind::Clash, RelationKind::Punishment}},
        {"子卯", {RelationKind::Punishment}},
        {"午午", {RelationKind::Punishment}},
        {"子子", {}},
        {"申子", {RelationKind::Trio}},
    };
    for (const Case& c : cases) {
        const PairRelations r = BranchRelations(ZhiOf(std::string_view(c.pair, 3)), ZhiOf(std::string_view(c.pair + 3, 3)));
        std::vector<RelationKind> kinds;
        for (const PairRelation& p : r.all()) kinds.push_back(p.kind);
        EXPECT_EQ(kinds, c.kinds) << c.pair;
    }
}

// A relation of places (year, month, day, hour) by their numbers.
Relation Pair(RelationKind k, int first, int second, std::initializer_list<RelationPlace> places) {
    Relation r{k, 2, {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second), 0}, {}};
    std::size_t i = 0;
    for (const RelationPlace p : places) r.places[i++] = p;
    return r;
}

TEST(RelationWords, NameTheRelationAndThePillars) {
    using P = RelationPlace;
    struct Case {
        Relation relation;
        bool chart;
        std::string words;
    };
    const Relation wholeTrio{RelationKind::Trio, 3, {9, 1, 5}, {P::Year, P::Day, P::Hour}};
    const Relation yearTrio{RelationKind::Trio, 3, {9, 1, 5}, {P::Month, P::Luck, P::Year}};
    const Case cases[] = {
        {Pair(RelationKind::Clash, 1, 7, {P::Day, P::Hour}), true, "Столкновение ветвей дня и часа (子午)"},
        {Pair(RelationKind::StemCombination, 1, 6, {P::Year, P::Month}), true, "Соединение стволов года и месяца (甲己)"},
        {wholeTrio, true, "Тройственный союз ветвей года, дня и часа (申子辰)"},
        {Pair(RelationKind::Clash, 1, 7, {P::Day}), false, "Столкновение с ветвью дня (子午)"},
        {Pair(RelationKind::Punishment, 7, 7, {P::Hour}), false, "Наказание с ветвью часа (午午)"},
        {Pair(RelationKind::StemClash, 4, 10, {P::Luck}), false, "Столкновение со стволом столпа удачи 4 (丁癸)"},
        {Pair(RelationKind::Harm, 1, 8, {P::NextLuck}), false, "Вред с ветвью столпа удачи 5 (子未)"},
        {yearTrio, false, "Тройственный союз с ветвями месяца и столпа удачи 4 (申子辰)"},
    };
    for (const Case& c : cases) {
        std::string words;
        if (c.chart)
            AppendChartRelationText(words, c.relation);
        else
            AppendRelationText(words, c.relation, 4, 5);
        EXPECT_EQ(words, c.words);
    }
}

TEST(RelationsOfPillars, ListEveryRelationInOrder) {
    // 甲子 against 己丑 (year), 庚午 (month), 甲辰 (day) and the luck pillar 戊申:
    // branch relations before stem relations, other by other, then the trios.
    const std::array<PlacedPillar, 4> others{{
        {RelationPlace::Year, {6, 2}},
        {RelationPlace::Month, {7, 7}},
        {RelationPlace::Day, {1, 5}},
        {RelationPlace::Luck, {5, 9}},
    }};
    const RelationList list = RelationsWith({1, 1}, others);
    std::vector<std::string> words;
    for (const Relation& r : list) {
        std::string w;
        AppendRelationText(w, r, 3);
        words.push_back(w);
    }
    EXPECT_EQ(words, (std::vector<std::string>{
                         "Соединение с ветвью года (子丑)",
                         "Соединение со стволом года (甲己)",
                         "Столкновение с ветвью месяца (子午)",
                         "Столкновение со стволом месяца (甲庚)",
                         "Тройственный союз с ветвью дня (子辰)",
                         "Тройственный союз с ветвью столпа удачи 3 (申子)",
                         "Тройственный союз с ветвями дня и столпа удачи 3 (申子辰)",
                     }));

    // Two luck pillars are never in force together: no trio of the two.
    const std::array<PlacedPillar, 2> lucks{{{RelationPlace::Luck, {5, 9}}, {RelationPlace::NextLuck, {5, 5}}}};
    const RelationList withLuck = RelationsWith({1, 1}, lucks);
    ASSERT_EQ(withLuck.size(), 2u);
    EXPECT_EQ(withLuck[0].size, 2u);
    EXPECT_EQ(withLuck[1].size, 2u);

    // The most a year can meet: six others of its trio, each also clashing
    // with its stem (甲子 against three 庚申 and three 庚辰).
    using P = RelationPlace;
    const std::array<PlacedPillar, 6> most{{{P::Year, {7, 9}}, {P::Month, {7, 9}}, {P::Day, {7, 9}},
                                            {P::Hour, {7, 5}}, {P::Luck, {7, 5}}, {P::NextLuck, {7, 5}}}};
    EXPECT_EQ(RelationsWith({1, 1}, most).size(), 6u * 2 + 3 * 3);

    // A chart with two of one trio and a third: the whole trio is found once
    // for each three pillars that form it.
    const std::array<Pillar, 4> chart{{{9, 9}, {1, 1}, {5, 5}, {1, 1}}};  // 壬申 甲子 戊辰 甲子
    int wholeTrios = 0;
    for (const Relation& r : ChartRelations(chart))
        if (r.size == 3) {
            ++wholeTrios;
            std::string w;
            AppendChartRelationText(w, r);
            EXPECT_TRUE(w == "Тройственный союз ветвей года, месяца и дня (申子辰)" ||
                        w == "Тройственный союз ветвей года, дня и часа (申子辰)")
                << w;
        }
    EXPECT_EQ(wholeTrios, 2);
}

}  // namespace
}  // namespace korvilen
