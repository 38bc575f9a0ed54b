// The chart on screen taken out of the window: onto the clipboard as text
// and picture, into a PNG or PDF file, onto paper.
//
// inputs of the chart on screen -> the core once more (CollectingView)
//   -> AppendChartText: the text korvilen-chart prints for them
// the window's widgets, lists and buttons left out -> PaintChartArea
//   -> ChartImage (clipboard, PNG) or PaintChartPage (PDF, printer)
//
// Every file goes through a temporary file beside its target, which takes
// the target's place only when it is whole; an error is thrown with its
// reason, for the program's error box.
#pragma once

#include "calculation/collecting_view.h"

#include <QString>

#include <optional>

class QImage;
class QPagedPaintDevice;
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

// One page: the title line, the input line and the chart, scaled to the
// page's width, its texts drawn as text. Throws when the device cannot be
// painted on (a printer that cannot start).
void PaintChartPage(QPagedPaintDevice& device, QWidget& form, const ChartInput& in);

// Puts the chart onto the clipboard as text and as a picture at the screen's
// pixel ratio. A chart that came from a clock time at a place has the steps
// of that conversion as `preface` (korvilen-chart --clock prints them so),
// which the text begins with, a blank line after it.
void CopyChart(QWidget& form, const ChartInput& in, const QString& preface = {});

enum class ChartFileType { Png, Pdf };

// The name filter the save dialog offers for a type: "Изображение PNG (*.png)".
QString NameFilter(ChartFileType type);
// The type a chosen name is saved as: its extension (.png or .pdf, in any
// case), else the chosen name filter's.
ChartFileType TypeOfChoice(const QString& fileName, const QString& nameFilter);
// The name the save dialog proposes: "карта-15.05.1980.png".
QString ProposedFileName(const ChartInput& in, ChartFileType type);
// Where the save dialog starts: the user's Pictures folder, else Documents,
// else home, whichever exists first. Creates nothing.
QString StartFolder();

// Writes the chart to `fileName` as `type`. Throws std::runtime_error with
// the reason when it cannot; the target is then as it was.
void SaveChartFile(const QString& fileName, ChartFileType type, QWidget& form, const ChartInput& in);

// "Сохранить карту…": the save dialog, then the file. Cancelling writes nothing.
void SaveChart(QWidget& form, const ChartInput& in);
// "Печать…": the print dialog, then the page.
void PrintChart(QWidget& form, const ChartInput& in);

}  // namespace korvilen::ui
