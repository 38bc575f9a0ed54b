// Times the page "Годы" of the detailed chart window: how long ShowYears
// takes to fill both tables for the known chart of 15 May 1980, with the
// first span (21 years) and with all of 1924-2100. The median of 21 fills,
// wall-clock and processor time; the goal is under 30 ms for the first span.
//
//   QT_QPA_PLATFORM=offscreen build-dev/bin/years_timing
#include "calculation/collecting_view.h"
#include "years_page.h"

#include <QApplication>
#include <QSpinBox>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace korvilen;

namespace {

double CpuMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Time(ui::TYearsPage& page, const std::optional<ChartYears>& years, const char* what) {
    std::vector<double> wall, cpu;
    for (int run = 0; run < 21; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuMilliseconds();
        page.ShowYears(years);
        QApplication::processEvents();  // the relayout the fill asks for
        cpu.push_back(CpuMilliseconds() - cpuStart);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("%s: %.1f ms elapsed, %.1f ms processor time (median of 21)\n", what, Median(wall), Median(cpu));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::TYearsPage page;
    page.resize(1100, 800);
    page.show();
    CollectingView view;
    std::optional<DetailedChart> detail;
    std::optional<ChartYears> years;
    CalculateDetailed({15, 5, 1980, 6, 2}, view, detail, years);

    Time(page, years, "the first span (21 years)");
    page.findChild<QSpinBox*>("Spin_From")->setValue(FirstReadingYear);
    page.findChild<QSpinBox*>("Spin_To")->setValue(LastReadingYear);
    Time(page, years, "1924-2100 (177 years)");
    return 0;
}
