// The Gua number: a personal number 1..9 (never 5) from the solar year of
// birth and the sex, with its trigram and favourable directions.
#pragma once

#include "chart/chart_state.h"
#include "chart/view.h"

#include <array>
#include <optional>
#include <string_view>

namespace korvilen {

struct GuaRow {
    int number;
    std::string_view method;    // the display step named after element and number
    std::string_view text;      // Label_Gua
    std::string_view trigram;   // Label_Bagua
    std::string_view trigramPicture;
    std::string_view directionPicture;
};

inline constexpr std::array<GuaRow, 8> GuaTable{{
    {1, "Water_1", "1 (Вода)", "Кань (Вода)", "T_KAN", "GUA_1"},
    {2, "Earth_2", "2 (Земля)", "Кунь (Земля)", "T_KUN", "GUA_2"},
    {3, "Wood_3", "3 (Дерево)", "Чжэнь (Гром)", "T_ZHEN", "GUA_3"},
    {4, "Wood_4", "4 (Дерево)", "Сюнь (Ветер)", "T_XUN", "GUA_4"},
    {6, "Metal_6", "6 (Металл)", "Цянь (Небо)", "T_QIAN", "GUA_6"},
    {7, "Metal_7", "7 (Металл)", "Дуй (Озеро)", "T_DUI", "GUA_7"},
    {8, "Earth_8", "8 (Земля)", "Гэнь (Гора)", "T_GEN", "GUA_8"},
    {9, "Fire_9", "9 (Огонь)", "Ли (Огонь)", "T_LI", "GUA_9"},
}};

// The Gua number for a solar year index (23..107) and sex (1 male, 2 female).
std::optional<int> GuaNumber(long solarYear, long sex) noexcept;
std::optional<GuaRow> Gua(int number) noexcept;

// Shows one row of the Gua table: its text, trigram text and two pictures.
void ShowGua(const GuaRow& row, ChartView& v);
void PrintGua(const ChartState& s, ChartView& v);

}  // namespace korvilen
