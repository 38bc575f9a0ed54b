// The chart on paper as one value: everything the printed page shows (and
// the saved PDF, the page as PNG, the copied text and HTML), gathered once by
// the caller from the chart's inputs and where they came from.
//
// inputs + source (the clock time at a place, the card's name, the years
// wanted) + today -> CollectChartPage -> ChartPage
//   -> the page's layout (ui/page/), PageText, PageHtml
//
// Every word and figure here is the core's; the outputs read this value and
// never each other.
#pragma once

#include "birth_time/birth_time.h"
#include "calculation/collecting_view.h"
#include "readings/balance.h"
#include "readings/detailed_chart.h"
#include "readings/gua.h"
#include "readings/years.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace korvilen::paper {

// Where a chart came from besides its five inputs, as the caller knows it.
struct PageSource {
    std::optional<birth_time::BirthTimeResult> birthTime;  // a clock time at a place gave it
    std::string cardName;                                  // a card gave it; empty otherwise
    std::optional<YearRange> span;                         // the years shown; DefaultSpan otherwise
};

struct ChartPage {
    ChartInput input;
    CollectingView view;  // the window's texts and their colours
    DetailedChart detail;
    ChartYears years;             // the luck pillars in dates, the chart's own relations
    Balance balance;              // the eight characters by element and polarity
    GuaRow gua;
    std::optional<int> startAge;  // of luck pillar 1, as the window reckons it
    std::optional<birth_time::BirthTimeResult> birthTime;
    std::string cardName;
    std::chrono::year_month_day today;  // the date the page is made on
    YearRange span;
    std::vector<YearReading> yearsShown;  // span.first .. span.last
    int luckNow = 0;                      // the luck pillar in force today, 0 for none
    std::optional<int> yearNow;           // the year (from its start of spring) today lies in
};

// The year today lies in and the five before and after it, within the
// years a reading can have.
YearRange DefaultSpan(std::chrono::year_month_day today) noexcept;

// The page of a chart; empty when day, month and year form no date.
std::optional<ChartPage> CollectChartPage(const ChartInput& in, std::chrono::year_month_day today,
                                          const PageSource& source = {});

// The window's age of luck pillar k (1..8): the start age and ten years a pillar.
std::optional<int> WindowAge(const ChartPage& page, int k) noexcept;

// The chart as copied text: the steps of the clock time's conversion and a
// blank line when there are any, then what korvilen-chart prints for the
// chart.
std::string PageText(const ChartPage& page);
// The same as an HTML document of paragraphs and tables (border 1), for a
// word processor or a mail: the title with the card's name, the steps as
// a table of captions and values, the chart's lines as PageText's with each
// cell a table cell, the detailed chart as one table of the four pillars.
std::string PageHtml(const ChartPage& page);
// "Карта рождения — Анна Петрова, 15 мая 1980, 9:00—11:00, женщина": the
// document's title; without the name when there is none.
std::string PageTitle(const ChartPage& page);

}  // namespace korvilen::paper
