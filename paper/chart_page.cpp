/*
 * Builds a ChartPage once from a chart's inputs, then renders it as text, a title or HTML.
 * Calculate fills the window's view and a ChartState, and the detailed chart, the years, the
 * balance and the gua are all derived from that state. The caller's PageSource and today's date
 * add the clock-time steps, the card's name and the span of years shown. PageText, PageTitle and
 * PageHtml read only that value, so a page is computed once and then rendered as often as needed.
 */
#include "paper/chart_page.h"

#include "calculation/chart_text.h"
#include "readings/luck_pillars.h"

#include <algorithm>

namespace korvilen::paper {

YearRange DefaultSpan(std::chrono::year_month_day today) noexcept {
    // Before the first reading year (a clock set wrong) the span starts
    // there, after the last it ends there.
    const std::chrono::sys_days day{today};
    // YearOn gives the year by its start of spring; when it has none, the calendar year is used
    // instead.
    int year = YearOn(day).value_or(static_cast<int>(today.year()));
    year = std::clamp(year, FirstReadingYear, LastReadingYear);
    // A year Y gives Y-5..Y+5. At LastReadingYear itself, the span is cut to six years,
    // Last-5..Last.
    return {std::max(FirstReadingYear, year - 5), std::min(LastReadingYear, year + 5)};
}

std::optional<ChartPage> CollectChartPage(const ChartInput& in, std::chrono::year_month_day today,
                                          const PageSource& source) {
    ChartPage page;
    ChartState state;
    // A failed Calculate means the inputs form no date, so there is no page; page.view may already
    // be partly filled, but it is discarded.
    if (!Calculate(in, page.view, state)) return std::nullopt;
    auto detail = DescribeDetailed(state);
    auto years = DescribeYears(state);
    const auto guaNumber = GuaNumber(state.SolarYear, state.Sex);
    const auto gua = guaNumber ? Gua(*guaNumber) : std::nullopt;
    // The gua needs a GuaNumber first, so an empty number also leaves no page.
    if (!detail || !years || !gua) return std::nullopt;  // no chart for a state out of its ranges

    page.input = in;
    page.detail = *detail;
    page.years = *years;
    page.balance = Count(CharactersOf(state));
    page.gua = *gua;
    page.startAge = StartAge(state);
    page.birthTime = source.birthTime;
    page.cardName = source.cardName;
    page.today = today;
    // A span chosen by the caller overrides the default span.
    page.span = source.span.value_or(DefaultSpan(today));
    // Years that ReadYear gives no reading for are skipped, so yearsShown can be shorter than the
    // span.
    for (int y = page.span.first; y <= page.span.last; ++y)
        if (auto reading = ReadYear(page.years, y)) page.yearsShown.push_back(*reading);
    const std::chrono::sys_days day{today};
    page.luckNow = LuckPillarOn(page.years, day);
    page.yearNow = YearOn(day);
    return page;
}

std::optional<int> WindowAge(const ChartPage& page, int k) noexcept {
    if (!page.startAge || k < 1 || k > LuckPillarCount) return std::nullopt;
    // With startAge 3, pillar k=4 gives 3 + 10*3 = 33. Having no start age, or a k outside
    // 1..LuckPillarCount, gives nothing.
    return *page.startAge + 10 * (k - 1);
}

std::string PageText(const ChartPage& page) {
    std::string text;
    if (page.birthTime) {
        birth_time::AppendStepsText(text, *page.birthTime);
        text += '\n';
    }
    AppendChartText(text, page.input, page.view, page.detail);
    return text;
}

std::string PageTitle(const ChartPage& page) {
    std::string title = "Карта рождения — ";
    if (!page.cardName.empty()) {
        title += page.cardName;
        title += ", ";
    }
    AppendBirthSummary(title, page.input);
    return title;
}

std::string PageHtml(const ChartPage& page) {
    std::string html = "<html><head><meta charset=\"utf-8\"><title>";
    AppendHtmlEscaped(html, PageTitle(page));
    html += "</title></head><body>\n<p><b>Карта рождения</b></p>\n";
    if (!page.cardName.empty()) {
        html += "<p><b>";
        AppendHtmlEscaped(html, page.cardName);
        html += "</b></p>\n";
    }
    // The lines of the text, each of its cells a cell here: the steps of
    // the clock time as captions and values, then the chart.
    std::vector<TextLine> lines;
    if (page.birthTime) {
        for (const birth_time::Step& s : birth_time::Steps(*page.birthTime))
            lines.push_back({0, false, {{std::string(s.caption) + ':', 0, 1, 1}, {s.value, 0, 0, 1}}});
        for (const birth_time::Note& n : page.birthTime->notes)
            lines.push_back({0, false, {{"Примечание: " + n.text, 0, 0, 1}}});
        // The empty line separates the steps from the chart, as the newline does in PageText.
        lines.emplace_back();
    }
    const std::vector<TextLine> chart = ChartTextLines(page.input, page.view);
    lines.insert(lines.end(), chart.begin(), chart.end());
    AppendHtmlLines(html, lines);
    html += "<p>Подробная карта</p>\n";
    AppendDetailedHtml(html, page.detail);
    html += "<p>Начало столпов удачи по дням: ";
    // The start of the luck pillars by days is read from the Label_Age1 text in the window's view.
    AppendHtmlEscaped(html, LuckStartText(page.detail, page.view[WidgetId::Label_Age1].text));
    html += "</p>\n</body></html>\n";
    return html;
}

}  // namespace korvilen::paper
