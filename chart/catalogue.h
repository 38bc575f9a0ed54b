// The fixed vocabulary of a chart: the ten heavenly stems, the twelve earthly
// branches, the five elements and the two polarities, with every text, picture
// name and font colour by which the program shows them.
#pragma once

#include "chart/text_buffer.h"
#include "chart/view.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvilen {

enum class Element : std::uint8_t { Wood, Fire, Earth, Metal, Water };  // the order of the stems
enum class Polarity : std::uint8_t { Yang, Yin };
enum class Gender : std::uint8_t { Feminine, Masculine };

struct ElementRow {
    std::string_view word;        // inside year lines, counts and Gua texts
    std::string_view upperWord;   // in the personal element reading
    std::string_view codeLetter;  // second letter of a stem or branch label's code
    Colour colour;                // of every text that names the element or a year of it
    std::string_view adjectiveFeminine;  // colour words in the genitive
    std::string_view adjectiveMasculine;
};

inline constexpr std::array<ElementRow, 5> ElementTable{{
    {"Дерево", "ДЕРЕВО", "Д", Colour::clGreen, "Зеленой", "Зеленого"},
    {"Огонь", "ОГОНЬ", "О", Colour::clRed, "Красной", "Красного"},
    {"Земля", "ЗЕМЛЯ", "З", Colour::clMaroon, "Желтой", "Желтого"},
    {"Металл", "МЕТАЛЛ", "М", Colour::clWhite, "Белой", "Белого"},
    {"Вода", "ВОДА", "В", Colour::clBlack, "Черной", "Черного"},
}};

constexpr const ElementRow& Describe(Element e) noexcept {
    return ElementTable[static_cast<std::size_t>(e)];
}

struct GanRow {
    std::string_view label;    // name (number) - polarity letter, element letter
    std::string_view picture;  // bitmap resource name
    Element element;
};

inline constexpr std::array<GanRow, 10> GanTable{{
    {"Цзя (1) - ЯД", "GAN_01", Element::Wood},   // 甲
    {"И (2) - ИД", "GAN_02", Element::Wood},     // 乙
    {"Бин (3) - ЯО", "GAN_03", Element::Fire},   // 丙
    {"Дин (4) - ИО", "GAN_04", Element::Fire},   // 丁
    {"У (5) - ЯЗ", "GAN_05", Element::Earth},    // 戊
    {"Цзи (6) - ИЗ", "GAN_06", Element::Earth},  // 己
    {"Гэн (7) - ЯМ", "GAN_07", Element::Metal},  // 庚
    {"Синь (8) - ИМ", "GAN_08", Element::Metal}, // 辛
    {"Жэнь (9) - ЯВ", "GAN_09", Element::Water}, // 壬
    {"Гуй (10) - ИВ", "GAN_10", Element::Water}, // 癸
}};

struct ZhiRow {
    std::string_view label;
    std::string_view picture;
    Element element;
    std::string_view animal;  // genitive, the only form the program shows
    Gender gender;            // picks the colour adjective
};

inline constexpr std::array<ZhiRow, 12> ZhiTable{{
    {"Цзы (1) - ЯВ", "ZHI_01", Element::Water, "Крысы", Gender::Feminine},     // 子
    {"Чоу (2) - ИЗ", "ZHI_02", Element::Earth, "Быка", Gender::Masculine},     // 丑
    {"Инь (3) - ЯД", "ZHI_03", Element::Wood, "Тигра", Gender::Masculine},     // 寅
    {"Мао (4) - ИД", "ZHI_04", Element::Wood, "Кролика", Gender::Masculine},   // 卯
    {"Чэнь (5) - ЯЗ", "ZHI_05", Element::Earth, "Дракона", Gender::Masculine}, // 辰
    {"Сы (6) - ИО", "ZHI_06", Element::Fire, "Змеи", Gender::Feminine},        // 巳
    {"У (7) - ЯО", "ZHI_07", Element::Fire, "Лошади", Gender::Feminine},       // 午
    {"Вэй (8) - ИЗ", "ZHI_08", Element::Earth, "Барана", Gender::Masculine},   // 未
    {"Шэнь (9) - ЯМ", "ZHI_09", Element::Metal, "Обезьяны", Gender::Feminine}, // 申
    {"Ю (10) - ИМ", "ZHI_10", Element::Metal, "Петуха", Gender::Masculine},    // 酉
    {"Сюй (11) - ЯЗ", "ZHI_11", Element::Earth, "Собаки", Gender::Feminine},   // 戌
    {"Хай (12) - ИВ", "ZHI_12", Element::Water, "Свиньи", Gender::Feminine},   // 亥
}};

// Lookups by 1-based number; empty for a number outside the table.
constexpr std::optional<GanRow> Gan(long n) noexcept {
    if (n < 1 || n > 10) return std::nullopt;
    return GanTable[static_cast<std::size_t>(n - 1)];
}
constexpr std::optional<ZhiRow> Zhi(long n) noexcept {
    if (n < 1 || n > 12) return std::nullopt;
    return ZhiTable[static_cast<std::size_t>(n - 1)];
}
constexpr std::optional<Element> ElementOfGan(long n) noexcept {
    if (const auto g = Gan(n)) return g->element;
    return std::nullopt;
}
constexpr std::optional<Element> ElementOfZhi(long n) noexcept {
    if (const auto z = Zhi(n)) return z->element;
    return std::nullopt;
}
// Odd stems and branches are yang, even ones yin.
constexpr Polarity PolarityOf(long n) noexcept { return n % 2 != 0 ? Polarity::Yang : Polarity::Yin; }

// Brings a 1-based cyclic number back into 1..size (stem 10 is followed by 1).
constexpr int Wrap(long n, int size) noexcept {
    const long r = (n - 1) % size;  // (-size, size)
    return static_cast<int>(r < 0 ? r + size + 1 : r + 1);
}

struct Pillar {
    int gan;  // 1..10
    int zhi;  // 1..12
};

// The stem and branch of the Chinese year that begins in Gregorian year y.
constexpr Pillar YearPillar(int y) noexcept { return {Wrap(y - 3, 10), Wrap(y - 3, 12)}; }

// "Год Черной (Вода) Свиньи (5.02.1923—4.02.1924)": the year that begins in
// Gregorian year y, from its first to its last day, and its font colour.
void YearLine(TextBuffer& out, int y, std::chrono::year_month_day first,
              std::chrono::year_month_day last);
Colour YearColour(int y) noexcept;

// "5.02.1923": day without a leading zero, two-digit month, four-digit year.
void FormatDate(TextBuffer& out, std::chrono::year_month_day d);

static_assert(YearPillar(1923).gan == 10 && YearPillar(1923).zhi == 12);
static_assert(YearPillar(1924).gan == 1 && YearPillar(1924).zhi == 1);
static_assert(YearPillar(2007).gan == 4 && YearPillar(2007).zhi == 12);

}  // namespace korvilen
