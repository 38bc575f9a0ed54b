// Every input the lists allow, through the whole calculation, checked for the
// properties a chart always keeps.
#include "recording_view.h"

#include "readings/balance.h"
#include "readings/gua.h"
#include "readings/luck_pillars.h"

#include <gtest/gtest.h>

#include <charconv>

namespace korvilen {
namespace {

using namespace std::chrono;

// Keeps only what the properties need, so that the sweep stays quick under the sanitizers.
class SweepView : public ChartView {
public:
    // Marks the widget as written and reads the leading integer from three kinds of label. The
    // fraction labels from Label_MetalFr to Label_YangFr are summed into counts. The six age
    // labels are stored by their offset from Label_Age1, and the gua label is kept on its own. The
    // ranges depend on the order of WidgetId's enumerators.
    void SetText(WidgetId w, std::string_view utf8) override {
        written[static_cast<std::size_t>(w)] = true;
        if (w >= WidgetId::Label_MetalFr && w <= WidgetId::Label_YangFr) counts += Leading(utf8);
        if (w >= WidgetId::Label_Age1 && w <= WidgetId::Label_Age6)
            ages[static_cast<std::size_t>(w) - static_cast<std::size_t>(WidgetId::Label_Age1)] = Leading(utf8);
        if (w == WidgetId::Label_Gua) gua = Leading(utf8);
    }
    void SetFontColour(WidgetId, Colour) override {}
    void LoadBitmap(WidgetId w, std::string_view) override { written[static_cast<std::size_t>(w)] = true; }
    void ShowButton(WidgetId) override { ++buttons; }

    std::array<bool, WidgetCount> written{};
    int counts = 0;  // element counts and yin-yang counts together
    int buttons = 0;
    int gua = 0;
    std::array<int, 6> ages{};

private:
    // Parses the decimal integer at the start of s with std::from_chars. When no digit leads,
    // from_chars leaves n untouched, so such a label reads as -1.
    static int Leading(std::string_view s) {
        int n = -1;
        std::from_chars(s.data(), s.data() + s.size(), n);
        return n;
    }
};

TEST(WholeRange, EveryChartKeepsItsProperties) {
    long charts = 0, refused = 0;
    for (unsigned y = 1924; y <= 2007; ++y) {
        for (unsigned m = 1; m <= 12; ++m) {
            for (unsigned d = 1; d <= 31; ++d) {
                // year_month_day::ok rejects days that the month lacks, such as 30 February or 31
                // April. SetInputs must throw DateError for each of them, and such a date is
                // counted as refused and never swept.
                if (!year_month_day{year{static_cast<int>(y)}, month{m}, day{d}}.ok()) {
                    ChartState s;
                    EXPECT_THROW(SetInputs(s, d, m, y, 1, 1), DateError);
                    ++refused;
                    continue;
                }
                for (unsigned h = 1; h <= 12; ++h) {
                    for (int sex = 1; sex <= 2; ++sex) {
                        SweepView v;
                        ChartState s;
                        SetInputs(s, d, m, y, h, sex);
                        LookupYears(s);
                        RunDisplaySteps(s, v);
                        ++charts;
                        SCOPED_TRACE(testing::Message() << d << "." << m << "." << y << " h" << h << " s" << sex);
                        // Only the first WrittenWidgetCount widgets must have been written to; the
                        // message names the failing index.
                        for (std::size_t w = 0; w < WrittenWidgetCount; ++w) ASSERT_TRUE(v.written[w]) << w;
                        ASSERT_EQ(v.counts, 16);  // 8 among the elements, 8 between yin and yang
                        ASSERT_EQ(v.buttons, 1);
                        ASSERT_NE(v.gua, 5);
                        ASSERT_GE(v.ages[0], 0);
                        ASSERT_LE(v.ages[0], 9);
                        // The first age lies in 0..9 and each next one is ten more, e.g. 3, 13,
                        // 23, 33, 43, 53.
                        for (std::size_t n = 1; n < 6; ++n) ASSERT_EQ(v.ages[n] - v.ages[n - 1], 10);
                        // Stem and branch of every pillar share their parity.
                        const EightCharacters c = CharactersOf(s);
                        // c holds stem then branch for each of the four pillars, so the pairs
                        // compared are (0,1), (2,3), (4,5) and (6,7).
                        for (std::size_t p = 0; p < 8; p += 2) ASSERT_EQ(c[p] % 2, c[p + 1] % 2) << p;
                        for (int n = 1; n <= 6; ++n) ASSERT_EQ(*TableGan(s, n) % 2, *TableZhi(s, n) % 2);
                    }
                }
            }
        }
    }
    // 84 years of 365 days plus 21 leap days (1924 to 2004, every fourth year) give 30681 valid
    // dates, and each yields 12 hours × 2 sexes = 24 charts. The refused count is 84 × 12 × 31 =
    // 31248 day slots minus 30681, which is 567.
    EXPECT_EQ(charts, 30681L * 24);
    EXPECT_EQ(refused, 84L * 12 * 31 - 30681L);
}

}  // namespace
}  // namespace korvilen
