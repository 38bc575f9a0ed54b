// The fixed vocabulary of a chart: the ten heavenly stems, the twelve earthly
// branches, the five elements and the two polarities, with every text, picture
// name and font colour by which the program shows them.
#pragma once

#include "chart/text_buffer.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvilen {

// Font colours under the names the program gives them; values are RGB.
enum class Colour : std::uint32_t {
    clBlack = 0x000000,
    clMaroon = 0x800000,
    clGreen = 0x008000,
    clNavy = 0x000080,
    clPurple = 0x800080,
    clTeal = 0x008080,
    clSilver = 0xC0C0C0,
    clRed = 0xFF0000,
    clBlue = 0x0000FF,
    clWhite = 0xFFFFFF,
};

std::string_view ColourName(Colour c) noexcept;
constexpr std::uint32_t Rgb(Colour c) noexcept { return static_cast<std::uint32_t>(c); }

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
    std::string_view glyph;    // the Chinese character the picture shows
    Element element;
};

inline constexpr std::array<GanRow, 10> GanTable{{
    {"Цзя (1) - ЯД", "GAN_01", "甲", Element::Wood},
    {"И (2) - ИД", "GAN_02", "乙", Element::Wood},
    {"Бин (3) - ЯО", "GAN_03", "丙", Element::Fire},
    {"Дин (4) - ИО", "GAN_04", "丁", Element::Fire},
    {"У (5) - ЯЗ", "GAN_05", "戊", Element::Earth},
    {"Цзи (6) - ИЗ", "GAN_06", "己", Element::Earth},
    {"Гэн (7) - ЯМ", "GAN_07", "庚", Element::Metal},
    {"Синь (8) - ИМ", "GAN_08", "辛", Element::Metal},
    {"Жэнь (9) - ЯВ", "GAN_09", "壬", Element::Water},
    {"Гуй (10) - ИВ", "GAN_10", "癸", Element::Water},
}};

struct ZhiRow {
    std::string_view label;
    std::string_view picture;
    std::string_view glyph;
    Element element;
    std::string_view animal;  // genitive, the only form the program shows
    Gender gender;            // picks the colour adjective
};

inline constexpr std::array<ZhiRow, 12> ZhiTable{{
    {"Цзы (1) - ЯВ", "ZHI_01", "子", Element::Water, "Крысы", Gender::Feminine},
    {"Чоу (2) - ИЗ", "ZHI_02", "丑", Element::Earth, "Быка", Gender::Masculine},
    {"Инь (3) - ЯД", "ZHI_03", "寅", Element::Wood, "Тигра", Gender::Masculine},
    {"Мао (4) - ИД", "ZHI_04", "卯", Element::Wood, "Кролика", Gender::Masculine},
    {"Чэнь (5) - ЯЗ", "ZHI_05", "辰", Element::Earth, "Дракона", Gender::Masculine},
    {"Сы (6) - ИО", "ZHI_06", "巳", Element::Fire, "Змеи", Gender::Feminine},
    {"У (7) - ЯО", "ZHI_07", "午", Element::Fire, "Лошади", Gender::Feminine},
    {"Вэй (8) - ИЗ", "ZHI_08", "未", Element::Earth, "Барана", Gender::Masculine},
    {"Шэнь (9) - ЯМ", "ZHI_09", "申", Element::Metal, "Обезьяны", Gender::Feminine},
    {"Ю (10) - ИМ", "ZHI_10", "酉", Element::Metal, "Петуха", Gender::Masculine},
    {"Сюй (11) - ЯЗ", "ZHI_11", "戌", Element::Earth, "Собаки", Gender::Feminine},
    {"Хай (12) - ИВ", "ZHI_12", "亥", Element::Water, "Свиньи", Gender::Feminine},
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
// The name alone, a label's first word: "Бин" of "Бин (3) - ЯО".
constexpr std::string_view NameOf(std::string_view label) noexcept { return label.substr(0, label.find(" (")); }
static_assert(NameOf(GanTable[2].label) == "Бин" && NameOf(ZhiTable[4].label) == "Чэнь");
static_assert(NameOf(GanTable[8].label) == "Жэнь" && NameOf(ZhiTable[6].label) == "У");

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

// The calendar months in the genitive, as a date in words takes them: "15 мая".
inline constexpr std::array<std::string_view, 12> MonthGenitiveTable{
    "января", "февраля", "марта", "апреля", "мая", "июня",
    "июля", "августа", "сентября", "октября", "ноября", "декабря"};

// "5.02.1923": day without a leading zero, two-digit month, four-digit year.
void FormatDate(TextBuffer& out, std::chrono::year_month_day d);

static_assert(YearPillar(1923).gan == 10 && YearPillar(1923).zhi == 12);
static_assert(YearPillar(1924).gan == 1 && YearPillar(1924).zhi == 1);
static_assert(YearPillar(2007).gan == 4 && YearPillar(2007).zhi == 12);

}  // namespace korvilen
