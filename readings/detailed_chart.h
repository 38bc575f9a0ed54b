// The detailed chart: what each branch hides, how every stem stands to the day
// stem (the ten gods), the day stem's stage of life in each branch, the nayin
// of each pillar, and the start of the luck pillars counted in days. All of it
// follows from the four pillars that the main window shows.
#pragma once

#include "chart/catalogue.h"
#include "chart/chart_state.h"
#include "readings/luck_start.h"
#include "readings/term.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace korvilen {

// The headings of the detailed chart.
inline constexpr Term HiddenStemsTerm{"藏干", "Скрытые стволы"};
inline constexpr Term TenGodsTerm{"十神", "Десять божеств"};
inline constexpr Term LifeStagesTerm{"十二长生", "Двенадцать стадий жизни"};
inline constexpr Term NayinTerm{"纳音", "На Инь"};

// ---------------------------------------------------------------- hidden stems

struct HiddenStemRow {
    int count;                // 1..3
    std::array<int, 3> gans;  // stems 1..10, the main qi first
};

// The stems hidden in each branch, in branch order (子 to 亥).
inline constexpr std::array<HiddenStemRow, 12> HiddenStemTable{{
    {1, {10}},         // 子 癸
    {3, {6, 10, 8}},   // 丑 己癸辛
    {3, {1, 3, 5}},    // 寅 甲丙戊
    {1, {2}},          // 卯 乙
    {3, {5, 2, 10}},   // 辰 戊乙癸
    {3, {3, 7, 5}},    // 巳 丙庚戊
    {2, {4, 6}},       // 午 丁己
    {3, {6, 4, 2}},    // 未 己丁乙
    {3, {7, 9, 5}},    // 申 庚壬戊
    {1, {8}},          // 酉 辛
    {3, {5, 8, 4}},    // 戌 戊辛丁
    {2, {9, 1}},       // 亥 壬甲
}};

// The stems hidden in a branch (1..12), main qi first; empty outside the range.
constexpr std::span<const int> HiddenStems(long zhi) noexcept {
    if (zhi < 1 || zhi > 12) return {};
    const HiddenStemRow& row = HiddenStemTable[static_cast<std::size_t>(zhi - 1)];
    return std::span<const int>(row.gans.data(), static_cast<std::size_t>(row.count));
}

// ---------------------------------------------------------------- ten gods

enum class TenGod : std::uint8_t {
    Companion, RobWealth,            // the day stem's element
    EatingGod, HurtingOfficer,       // the element the day stem produces
    IndirectWealth, DirectWealth,    // the element the day stem overcomes
    SevenKillings, DirectOfficer,    // the element that overcomes the day stem
    IndirectSeal, DirectSeal,        // the element that produces the day stem
};

// In the order of TenGod: by pairs, the first of each pair for a stem of the
// day stem's polarity, the second for one of the other polarity.
inline constexpr std::array<Term, 10> TenGodTable{{
    {"比肩", "Друг"},
    {"劫财", "Грабитель богатства"},
    {"食神", "Бог еды"},
    {"伤官", "Ранящий чиновник"},
    {"偏财", "Непрямое богатство"},
    {"正财", "Прямое богатство"},
    {"七杀", "Семь убийств"},
    {"正官", "Прямой чиновник"},
    {"偏印", "Непрямая печать"},
    {"正印", "Прямая печать"},
}};

// The day stem in its own pillar is not one of the ten gods: it is the one
// they are counted from.
inline constexpr Term DayMaster{"日主", "Хозяин дня"};

constexpr const Term& Describe(TenGod g) noexcept { return TenGodTable[static_cast<std::size_t>(g)]; }

// How a stem (1..10) stands to the day stem (1..10); empty outside the range.
std::optional<TenGod> TenGodOf(long dayGan, long gan) noexcept;

// ---------------------------------------------------------------- life stages

enum class LifeStage : std::uint8_t {
    Birth, Bathing, Cap, Office, Peak, Decline, Sickness, Death, Tomb, Extinction, Conception, Nurture,
};

inline constexpr std::array<Term, 12> LifeStageTable{{
    {"长生", "Рождение"},
    {"沐浴", "Омовение"},
    {"冠带", "Облачение"},
    {"临官", "Вступление в должность"},
    {"帝旺", "Расцвет"},
    {"衰", "Упадок"},
    {"病", "Болезнь"},
    {"死", "Смерть"},
    {"墓", "Могила"},
    {"绝", "Прекращение"},
    {"胎", "Зачатие"},
    {"养", "Вскармливание"},
}};

constexpr const Term& Describe(LifeStage s) noexcept { return LifeStageTable[static_cast<std::size_t>(s)]; }

// The stage of a day stem (1..10) in a branch (1..12): a yang stem goes
// through the branches forward from the one it is born in, a yin stem
// backward. Empty outside the ranges.
std::optional<LifeStage> LifeStageOf(long dayGan, long zhi) noexcept;

// ---------------------------------------------------------------- nayin

struct NayinRow {
    Term name;
    Element element;  // the element the name ends with
};

// The thirty nayin in the order of the sixty-pair cycle, each shared by two
// pillars that follow each other there: 甲子 and 乙丑, 丙寅 and 丁卯, ...
inline constexpr std::array<NayinRow, 30> NayinTable{{
    {{"海中金", "Металл в море"}, Element::Metal},                 // 甲子 乙丑
    {{"炉中火", "Огонь в очаге"}, Element::Fire},                  // 丙寅 丁卯
    {{"大林木", "Дерево большого леса"}, Element::Wood},           // 戊辰 己巳
    {{"路旁土", "Земля у дороги"}, Element::Earth},                // 庚午 辛未
    {{"剑锋金", "Металл острия меча"}, Element::Metal},            // 壬申 癸酉
    {{"山头火", "Огонь на вершине горы"}, Element::Fire},          // 甲戌 乙亥
    {{"涧下水", "Вода горного ручья"}, Element::Water},            // 丙子 丁丑
    {{"城头土", "Земля городской стены"}, Element::Earth},         // 戊寅 己卯
    {{"白蜡金", "Металл белого воска"}, Element::Metal},           // 庚辰 辛巳
    {{"杨柳木", "Дерево ивы"}, Element::Wood},                     // 壬午 癸未
    {{"泉中水", "Вода источника"}, Element::Water},                // 甲申 乙酉
    {{"屋上土", "Земля на крыше"}, Element::Earth},                // 丙戌 丁亥
    {{"霹雳火", "Огонь молнии"}, Element::Fire},                   // 戊子 己丑
    {{"松柏木", "Дерево сосны и кипариса"}, Element::Wood},        // 庚寅 辛卯
    {{"长流水", "Вода длинной реки"}, Element::Water},             // 壬辰 癸巳
    {{"沙中金", "Металл в песке"}, Element::Metal},                // 甲午 乙未
    {{"山下火", "Огонь у подножия горы"}, Element::Fire},          // 丙申 丁酉
    {{"平地木", "Дерево на равнине"}, Element::Wood},              // 戊戌 己亥
    {{"壁上土", "Земля на стене"}, Element::Earth},                // 庚子 辛丑
    {{"金箔金", "Металл золотой фольги"}, Element::Metal},         // 壬寅 癸卯
    {{"覆灯火", "Огонь лампы"}, Element::Fire},                    // 甲辰 乙巳
    {{"天河水", "Вода небесной реки"}, Element::Water},            // 丙午 丁未
    {{"大驿土", "Земля большой дороги"}, Element::Earth},          // 戊申 己酉
    {{"钗钏金", "Металл украшений"}, Element::Metal},              // 庚戌 辛亥
    {{"桑柘木", "Дерево шелковицы"}, Element::Wood},               // 壬子 癸丑
    {{"大溪水", "Вода большого ручья"}, Element::Water},           // 甲寅 乙卯
    {{"沙中土", "Земля в песке"}, Element::Earth},                 // 丙辰 丁巳
    {{"天上火", "Огонь в небе"}, Element::Fire},                   // 戊午 己未
    {{"石榴木", "Дерево граната"}, Element::Wood},                 // 庚申 辛酉
    {{"大海水", "Вода великого моря"}, Element::Water},            // 壬戌 癸亥
}};

// The place 0..59 of a pillar in the sixty-pair cycle (甲子 is 0, 癸亥 59);
// empty when stem and branch differ in polarity (no pillar pairs them) or lie
// outside their ranges.
constexpr std::optional<int> CyclePlace(long gan, long zhi) noexcept {
    if (gan < 1 || gan > 10 || zhi < 1 || zhi > 12 || PolarityOf(gan) != PolarityOf(zhi)) return std::nullopt;
    // The one place p with p = gan - 1 (mod 10) and p = zhi - 1 (mod 12).
    const long p = (6 * (gan - 1) - 5 * (zhi - 1)) % 60;  // (-60, 60)
    return static_cast<int>(p < 0 ? p + 60 : p);
}

constexpr std::optional<NayinRow> NayinOf(long gan, long zhi) noexcept {
    if (const auto p = CyclePlace(gan, zhi)) return NayinTable[static_cast<std::size_t>(*p / 2)];
    return std::nullopt;
}

static_assert(CyclePlace(1, 1) == 0 && CyclePlace(10, 12) == 59 && CyclePlace(1, 11) == 10);
static_assert(!CyclePlace(1, 2));

// ---------------------------------------------------------------- the chart

// The pillars in the order the main window shows them, left to right.
enum class PillarPlace : std::uint8_t { Hour, Day, Month, Year };

struct HiddenStem {
    int gan;
    TenGod god;
};

struct PillarDetail {
    int gan;                        // 1..10
    int zhi;                        // 1..12
    std::optional<TenGod> stemGod;  // empty for the day pillar's stem: the day master
    std::array<HiddenStem, 3> hidden;
    int hiddenCount;                // 1..3
    LifeStage stage;                // of the day stem in this pillar's branch
    NayinRow nayin;

    std::span<const HiddenStem> Hidden() const noexcept {
        return {hidden.data(), static_cast<std::size_t>(hiddenCount)};
    }
};

struct DetailedChart {
    std::array<PillarDetail, 4> pillars;  // indexed by PillarPlace
    std::optional<LuckStart> luckStart;

    const PillarDetail& operator[](PillarPlace p) const noexcept { return pillars[static_cast<std::size_t>(p)]; }
};

// The detailed chart of a calculated state (the year pillar as PrintSolar
// stored it); empty when a pillar is out of its range, as before any
// calculation.
std::optional<DetailedChart> DescribeDetailed(const ChartState& s) noexcept;

}  // namespace korvilen
