// The chart's page: one layout in vector drawing for every way the chart
// goes onto paper, the saved PDF, the printer and the page as PNG.
//
// ChartPage (paper/chart_page.h) -> blocks of boxes measured on the device
//   (the header, the four pillars, the balance and the Gua, the luck
//   pillars, the chart's relations, the years) -> pages -> QPainter
//
// Texts are drawn as text in Liberation Sans, the Chinese characters in a
// CJK font when one is installed; the characters and the element texts in
// inks that read on white paper; the directions and the trigram as lines
// and shapes. A block that does not fit goes on to the next page, a table
// row by row under its headings again.
#pragma once

#include "paper/chart_page.h"

#include <QImage>
#include <QPageLayout>

class QPagedPaintDevice;

namespace korvilen::ui {

// A4 portrait with 15 mm margins, as the program sets up a page; the print
// dialog may change the paper (Letter).
QPageLayout ChartPageLayout();

// Paints the pages onto a device set up with a page layout (a PDF writer, a
// printer), from the top left corner inside its margins. Throws
// std::runtime_error when the device cannot be painted on (a printer that
// cannot start).
void PaintChartPages(QPagedPaintDevice& device, const paper::ChartPage& page);

// How many pages the chart takes on that device's paper.
int ChartPageCount(QPagedPaintDevice& device, const paper::ChartPage& page);

// The pages of ChartPageLayout at `dpi` dots per inch, one below the other
// with a grey band between them, on white: "Страница (PNG)".
QImage ChartPageImage(const paper::ChartPage& page, int dpi);

}  // namespace korvilen::ui
