// The chart on screen taken out of the window: onto the clipboard as text,
// HTML and picture, into a PNG or PDF file, onto paper.
//
// the chart's page (paper::ChartPage, gathered once from the chart on
//   screen) -> PageText, PageHtml: the text korvilen-chart prints, the same
//   cells as HTML tables -> the clipboard
//   -> the page's layout (ui/page/): PDF, printer, "Страница (PNG)"
// the window's widgets, lists and buttons left out -> PaintChartArea
//   -> ChartImage: the clipboard's picture, "Изображение окна (PNG)"
//
// Every file goes through a temporary file beside its target, which takes
// the target's place only when it is whole; an error is thrown with its
// reason, for the program's error box.
#pragma once

#include "calculation/collecting_view.h"
#include "paper/chart_page.h"

#include <QString>

class QImage;
class QWidget;

namespace korvilen::ui {

// "Дата рождения: 15 мая 1980   Время рождения: 9:00—11:00   Пол: Ж"
QString InputLine(const ChartInput& in);
// The whole chart as text, as korvilen-chart prints it for the same input;
// empty for a day, month and year that form no date.
QString ChartText(const ChartInput& in);

// The chart as the window shows it, at `devicePixelRatio` pixels to the
// window's pixel: the input line where the lists are, then the window's
// widgets as on screen without its buttons. `form` is the main window.
QImage ChartImage(QWidget& form, const ChartInput& in, qreal devicePixelRatio);

// Puts the chart onto the clipboard as text (PageText: the clock time's
// steps when the chart came from one, then what korvilen-chart prints), as
// HTML tables of the same cells (PageHtml) and as the window's picture at
// the screen's pixel ratio.
void CopyChart(QWidget& form, const paper::ChartPage& page);

enum class ChartFileType { WindowPng, PagePng, Pdf };

// The name filter the save dialog offers for a type: "Страница (PNG) (*.png)".
QString NameFilter(ChartFileType type);
// The type a chosen name is saved as: its extension (.png or .pdf, in any
// case) where the chosen filter's is another, else the chosen name filter's.
ChartFileType TypeOfChoice(const QString& fileName, const QString& nameFilter);
// The name the save dialog proposes: "карта-15.05.1980.png".
QString ProposedFileName(const ChartInput& in, ChartFileType type);
// Where the save dialog starts: the user's Pictures folder, else Documents,
// else home, whichever exists first. Creates nothing.
QString StartFolder();

// Writes the chart to `fileName` as `type`: the window's picture from
// `form`, or the chart's page. Throws std::runtime_error with the reason
// when it cannot; the target is then as it was.
void SaveChartFile(const QString& fileName, ChartFileType type, QWidget& form, const paper::ChartPage& page);

// "Сохранить карту…": the save dialog, then the file. Cancelling writes nothing.
void SaveChart(QWidget& form, const paper::ChartPage& page);
// "Печать…": the print dialog (A4 at first, any paper it offers), then the page.
void PrintChart(QWidget& form, const paper::ChartPage& page);

}  // namespace korvilen::ui
