// What a screen reader finds in the main window: each widget in the order
// the eye reads the window, what each result is, the captions that label
// them, the pictures named by what they show, and a summary of the chart
// that is announced when a calculation ends.
//
// The words come from the chart core's tables (characters, trigrams,
// directions) or from this file's one table; the texts of the results are
// read back from the window's own labels, never computed a second time.
#pragma once

#include <QString>

#include <array>
#include <string_view>

namespace korvilen::ui {

class TMainForm;

// One widget of the main window as a screen reader meets it.
struct ReadingRow {
    std::string_view widget;       // object name in Unit_Main.ui
    std::string_view description;  // what the widget shows; empty for captions and controls
    std::string_view caption = {}; // the label that names it (its buddy), if any
};

// Every widget of the main window but the bevels (which only draw lines),
// in reading order: the input row, the year lines, the pillar table row by
// row, the Gua area, the element area, the buttons, the luck pillar table.
// The keyboard (Tab) order is the form's and stays as it is.
inline constexpr auto ReadingOrder = std::to_array<ReadingRow>({
    {"Label1", ""},
    {"ComboBox1", "день", "Label1"},
    {"ComboBox2", "месяц"},
    {"ComboBox3", "год"},
    {"Label2", ""},
    {"ComboBox4", "", "Label2"},
    {"Label3", ""},
    {"ComboBox5", "", "Label3"},
    {"Button2", ""},

    {"Label4", ""},
    {"Label_YLunarAnimal", "Год по лунному календарю", "Label4"},
    {"Label5", ""},
    {"Label_YSolarAnimal", "Год по солнечному календарю", "Label5"},

    {"StaticText3", ""},
    {"StaticText4", ""},
    {"StaticText11", ""},
    {"StaticText8", ""},
    {"StaticText9", ""},
    {"Label_HourGan", "Час — небесный ствол"},
    {"Image_Hgan", "Час — небесный ствол"},
    {"Label_DayGan", "День — небесный ствол"},
    {"Image_Dgan", "День — небесный ствол"},
    {"Label_Mgan", "Месяц — небесный ствол"},
    {"Image_Mgan", "Месяц — небесный ствол"},
    {"Label_YSolarGan", "Год — небесный ствол"},
    {"Image_YSolarGan", "Год — небесный ствол"},
    {"StaticText10", ""},
    {"Label_HourZhi", "Час — земная ветвь"},
    {"Image_Hzhi", "Час — земная ветвь"},
    {"Label_DayZhi", "День — земная ветвь"},
    {"Image_Dzhi", "День — земная ветвь"},
    {"Label_Mzhi", "Месяц — земная ветвь"},
    {"Image_Mzhi", "Месяц — земная ветвь"},
    {"Label_YSolarZhi", "Год — земная ветвь"},
    {"Image_YSolarZhi", "Год — земная ветвь"},

    {"Label9", ""},
    {"Label_Gua", "Число Гуа", "Label9"},
    {"Label8", ""},
    {"Image_Bagua", "Знак триграммы"},
    {"Label_Bagua", "Триграмма", "Label8"},
    {"Label6", ""},
    {"Label7", ""},
    {"Image1", "Благоприятные и неблагоприятные направления"},

    {"Label10", ""},
    {"Label_Element", "Стихия личности", "Label10"},
    {"Label_Elstad", "Стадия стихии личности"},
    {"Label_YinFr", "Доля знаков инь"},
    {"Label_YangFr", "Доля знаков ян"},
    {"Label_MetalFr", "Доля знаков стихии Металл"},
    {"Label_WaterFr", "Доля знаков стихии Вода"},
    {"Label_EarthFr", "Доля знаков стихии Земля"},
    {"Label_FireFr", "Доля знаков стихии Огонь"},
    {"Label_WoodFr", "Доля знаков стихии Дерево"},
    {"Label_E1", "Отношение к стихии личности"},
    {"Label_E2", "Отношение к стихии личности"},
    {"Label_E3", "Отношение к стихии личности"},
    {"Label_E4", "Отношение к стихии личности"},
    {"Label_E5", "Отношение к стихии личности"},

    {"Button_Fire", ""},
    {"Button_Earth", ""},
    {"Button_Metal", ""},
    {"Button_Water", ""},
    {"Button_Wood", ""},
    {"Button4", ""},
    {"Button3", ""},
    {"Button1", ""},

    {"Label11", ""},
    {"Label_Age1", "Столп удачи 1 — возраст"},
    {"Label_Age2", "Столп удачи 2 — возраст"},
    {"Label_Age3", "Столп удачи 3 — возраст"},
    {"Label_Age4", "Столп удачи 4 — возраст"},
    {"Label_Age5", "Столп удачи 5 — возраст"},
    {"Label_Age6", "Столп удачи 6 — возраст"},
    {"Label_Tgan1", "Столп удачи 1 — небесный ствол"},
    {"Label_Tgan2", "Столп удачи 2 — небесный ствол"},
    {"Label_Tgan3", "Столп удачи 3 — небесный ствол"},
    {"Label_Tgan4", "Столп удачи 4 — небесный ствол"},
    {"Label_Tgan5", "Столп удачи 5 — небесный ствол"},
    {"Label_Tgan6", "Столп удачи 6 — небесный ствол"},
    {"Label_Tzhi1", "Столп удачи 1 — земная ветвь"},
    {"Label_Tzhi2", "Столп удачи 2 — земная ветвь"},
    {"Label_Tzhi3", "Столп удачи 3 — земная ветвь"},
    {"Label_Tzhi4", "Столп удачи 4 — земная ветвь"},
    {"Label_Tzhi5", "Столп удачи 5 — земная ветвь"},
    {"Label_Tzhi6", "Столп удачи 6 — земная ветвь"},
});

// What a picture of the resource library shows, in words: "иероглиф 丁
// (дин)" for a stem or branch, "триграмма ☴ Сюнь (Ветер)" for a trigram,
// the numbered favourable and unfavourable directions for a direction
// picture; empty for a name no table knows.
QString PictureName(std::string_view resourceName);

// "Благоприятные направления: 1 — север, ... Неблагоприятные направления: ..."
// for the Gua numbered `gua`; empty for a number without a Gua.
QString DirectionsText(int gua);

// A caption spelled out letter by letter ("В о з р а с т") as its plain word
// ("Возраст"); any other text as it is.
QString PlainWord(const QString& caption);

// Gives the window's widgets their descriptions, captions and names, and its
// tree the reading order above. Once, after the form is set up.
void SetUpAccessibility(TMainForm& form);

// "Расчет готов. Год: ...; месяц: ...; день: ...; час: .... Стихия личности:
// ..." from the labels the last calculation wrote.
QString ChartSummary(const TMainForm& form);

// Tells a screen reader that the chart is ready: a read-only summary in the
// window's tree takes the screen reader's focus (the keyboard focus stays
// where it is), so that the summary is spoken.
void AnnounceChart(TMainForm& form);

}  // namespace korvilen::ui
