// What a screen reader finds in the main window: each widget in the order
// the eye reads the window, what each result is, the captions that label
// them, the pictures named by what they show, and a summary of the chart
// that is announced when a calculation ends.
//
// The words come from the chart core's tables (characters, trigrams,
// directions) or from the one table of accessible_chart.cpp (what each widget
// is, and which caption names it); the texts of the results are read back
// from the window's own labels, never computed a second time.
#pragma once

#include <QString>

#include <string_view>

namespace korvilen::ui {

class TMainForm;

// What a picture of the resource library shows, in words: "иероглиф 丁
// (дин)" for a stem or branch, "триграмма ☴ Сюнь (Ветер)" for a trigram,
// the numbered favourable and unfavourable directions for a direction
// picture; empty for a name no table knows.
QString PictureName(std::string_view resourceName);

// "Благоприятные направления: 1 — север, ... Неблагоприятные направления: ..."
// for the Gua numbered `gua`; empty for a number without a Gua.
QString DirectionsText(int gua);

// How a screen reader should say a stem or branch label: "Гэн (7) - ЯМ" as
// "Гэн, 7, ян-Металл" (read as written, its two code letters would be heard
// as one word); empty for any text that is no stem or branch label.
QString SpokenLabel(std::string_view label);

// A caption spelled out letter by letter ("В о з р а с т") as its plain word
// ("Возраст"); any other text as it is.
QString PlainWord(const QString& caption);

// Gives the window's widgets their descriptions, captions and names, and its
// tree the reading order above. Once, after the form is set up.
void SetUpAccessibility(TMainForm& form);

// "Расчет готов. Год: Гэн, 7, ян-Металл и Шэнь, 9, ян-Металл; месяц: ...;
// день: ...; час: .... Стихия личности: ..." from the labels the last
// calculation wrote, as a screen reader says them.
QString ChartSummary(const TMainForm& form);

// Tells a screen reader that the chart is ready: a read-only summary in the
// window's tree takes the screen reader's focus (the keyboard focus stays
// where it is), so that the summary is spoken.
void AnnounceChart(TMainForm& form);

}  // namespace korvilen::ui
