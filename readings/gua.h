// The Gua number: a personal number 1..9 (never 5) from the solar year of
// birth and the sex, with its trigram and favourable directions.
#pragma once

#include "chart/chart_state.h"
#include "chart/view.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvilen {

// The eight squares round the direction picture's empty centre, row by row
// with north at the top.
enum class Compass : std::uint8_t { NorthWest, North, NorthEast, West, East, SouthWest, South, SouthEast };

struct CompassRow {
    std::string_view letters;  // as the picture's compass letters write them
    std::string_view word;
};
inline constexpr std::array<CompassRow, 8> CompassTable{{
    {"СЗ", "северо-запад"}, {"С", "север"}, {"СВ", "северо-восток"}, {"З", "запад"},
    {"В", "восток"}, {"ЮЗ", "юго-запад"}, {"Ю", "юг"}, {"ЮВ", "юго-восток"},
}};

// A square of the direction picture: green (favourable) or red, numbered 1..4
// within its colour.
struct DirectionSquare {
    bool favourable;
    int rank;
};

struct GuaRow {
    int number;
    std::string_view text;           // Label_Gua
    std::string_view trigram;        // Label_Bagua
    std::string_view trigramGlyph;   // the trigram's sign, as its picture draws it
    std::string_view trigramPicture;
    std::string_view directionPicture;
    std::array<DirectionSquare, 8> squares;  // by Compass
};

inline constexpr auto GuaTable = [] {
    constexpr auto g = [](int rank) { return DirectionSquare{true, rank}; };
    constexpr auto r = [](int rank) { return DirectionSquare{false, rank}; };
    // Squares:  NW     N      NE     W      E      SW     S      SE
    return std::to_array<GuaRow>({
        {1, "1 (Вода)", "Кань (Вода)", "☵", "T_KAN", "GUA_1",
         {r(3), g(4), r(2), r(4), g(2), r(1), g(3), g(1)}},
        {2, "2 (Земля)", "Кунь (Земля)", "☷", "T_KUN", "GUA_2",
         {g(3), r(1), g(1), g(2), r(4), g(4), r(3), r(2)}},
        {3, "3 (Дерево)", "Чжэнь (Гром)", "☳", "T_ZHEN", "GUA_3",
         {r(2), g(2), r(3), r(1), g(4), r(4), g(1), g(3)}},
        {4, "4 (Дерево)", "Сюнь (Ветер)", "☴", "T_XUN", "GUA_4",
         {r(4), g(1), r(1), r(3), g(3), r(2), g(2), g(4)}},
        {6, "6 (Металл)", "Цянь (Небо)", "☰", "T_QIAN", "GUA_6",
         {g(4), r(3), g(2), g(1), r(2), g(3), r(1), r(4)}},
        {7, "7 (Металл)", "Дуй (Озеро)", "☱", "T_DUI", "GUA_7",
         {g(1), r(4), g(3), g(4), r(1), g(2), r(2), r(3)}},
        {8, "8 (Земля)", "Гэнь (Гора)", "☶", "T_GEN", "GUA_8",
         {g(2), r(2), g(4), g(3), r(3), g(1), r(4), r(1)}},
        {9, "9 (Огонь)", "Ли (Огонь)", "☲", "T_LI", "GUA_9",
         {r(1), g(3), r(4), r(2), g(1), r(3), g(4), g(2)}},
    });
}();

// The four favourable (or unfavourable) directions of a Gua, by their numbers 1..4.
std::array<Compass, 4> Directions(const GuaRow& row, bool favourable) noexcept;

// The Gua number for a solar year index (23..107) and sex (1 male, 2 female).
std::optional<int> GuaNumber(long solarYear, long sex) noexcept;
std::optional<GuaRow> Gua(int number) noexcept;

void PrintGua(const ChartState& s, ChartView& v);

}  // namespace korvilen
