// Times the window as a user meets it: from the program's start to the main
// window painted, and from a press of "Произвести расчет" to the window
// repainted; then the peak memory. Started by scripts/measure-window.sh with
// the start time (nanoseconds since the epoch) as its argument. Besides the
// wall-clock figures it gives the processor time the program used for each,
// which a busy machine inflates far less.
#include "program.h"
#include "timing_support.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using korvilen::test::CpuMilliseconds;
using korvilen::test::Median;
using korvilen::test::PaintCounter;
using Clock = std::chrono::system_clock;

double MillisecondsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

long PeakResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
    const Clock::time_point start =
        argc > 1 ? Clock::time_point(std::chrono::duration_cast<Clock::duration>(
                       std::chrono::nanoseconds(std::strtoll(argv[1], nullptr, 10))))
                 : Clock::now();
    QApplication app(argc, argv);
    korvilen::ui::Program program;
    korvilen::ui::TMainForm& form = program.MainForm();
    PaintCounter counter;
    form.installEventFilter(&counter);

    double shownMs = -1;
    double shownCpuMs = -1;
    std::vector<double> calculations;
    std::vector<double> calculationsCpu;
    // The first paint of the window: runs once that paint is on the screen.
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (counter.paints == 0)
            return;
        poll.stop();
        shownMs = MillisecondsSince(start);
        shownCpuMs = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);

        auto* button = form.findChild<QPushButton*>(QStringLiteral("Button2"));
        auto* day = form.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        auto* month = form.findChild<QComboBox*>(QStringLiteral("ComboBox2"));
        auto* year = form.findChild<QComboBox*>(QStringLiteral("ComboBox3"));
        auto* hour = form.findChild<QComboBox*>(QStringLiteral("ComboBox4"));
        for (int i = 0; i < 200; ++i) {
            day->setCurrentIndex(i * 7 % 28);
            month->setCurrentIndex(i % 12);
            year->setCurrentIndex(i * 13 % 84);
            hour->setCurrentIndex(i % 12);
            QCoreApplication::processEvents();
            const int paintsBefore = counter.paints;
            const double cpuBefore = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
            const Clock::time_point pressed = Clock::now();
            button->click();
            while (counter.paints == paintsBefore)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            calculations.push_back(MillisecondsSince(pressed));
            calculationsCpu.push_back(CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore);
        }
        form.close();
    });
    poll.start();
    const int code = program.Run();

    const double worst = calculations.empty() ? -1 : *std::max_element(calculations.begin(), calculations.end());
    std::printf("start to window shown: %.1f ms (processor time %.1f ms)\n", shownMs, shownCpuMs);
    std::printf("calculation, press to repainted: median %.2f ms, worst %.2f ms (processor time: median %.2f ms), "
                "%zu presses\n",
                Median(calculations), worst, Median(calculationsCpu), calculations.size());
    std::printf("peak memory after the presses: %.1f MiB\n", double(PeakResidentKiB()) / 1024.0);
    return code;
}
