// Times the dialog "Время и место рождения" as a user meets it: from Ctrl+T
// to the dialog painted, the first time in the program's life (the
// time-zone database's list of zones is read then) and again after
// closing it; from a keystroke in the place field to the suggestions
// painted; from a change of the clock time to the steps repainted.
// Started by scripts/measure-birth-time.sh under a virtual display; not a
// test. Besides the wall-clock figures it gives the processor time, which a
// busy machine inflates far less.
#include "birth_time_dialog.h"
#include "program.h"
#include "timing_support.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

using korvilen::test::CpuMilliseconds;
using korvilen::test::Median;
using korvilen::test::PaintCounter;
using Clock = std::chrono::steady_clock;

// Counts the paint events of every widget in the dialog, which does not
// exist before its first opening.
class DialogPaintCounter : public PaintCounter {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            qobject_cast<korvilen::ui::TBirthTime*>(static_cast<QWidget*>(o)->window()))
            ++paints;
        return false;
    }
};

struct Timing {
    double wallMs;
    double cpuMs;
};

// Runs `act`, then the event loop until `watched` has painted again.
// Gives up after ten seconds (and says so with a negative time).
Timing Measure(PaintCounter& counter, const std::function<void()>& act) {
    const int before = counter.paints;
    const double cpu = CpuMilliseconds();
    const Clock::time_point start = Clock::now();
    act();
    while (counter.paints == before) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (Clock::now() - start > std::chrono::seconds(10)) return {-1, -1};
    }
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), CpuMilliseconds() - cpu};
}

void Report(const char* what, const std::vector<Timing>& t) {
    std::vector<double> wall, cpu;
    for (const Timing& x : t) {
        wall.push_back(x.wallMs);
        cpu.push_back(x.cpuMs);
    }
    std::printf("%s: median %.2f ms, worst %.2f ms (processor time: median %.2f ms), %zu times\n", what, Median(wall),
                *std::max_element(wall.begin(), wall.end()), Median(cpu), t.size());
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    korvilen::ui::Program program;
    korvilen::ui::TMainForm& form = program.MainForm();
    PaintCounter mainPaints;
    form.installEventFilter(&mainPaints);

    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (mainPaints.paints == 0) return;
        poll.stop();
        DialogPaintCounter dialogPaints;
        app.installEventFilter(&dialogPaints);
        const Timing first = Measure(dialogPaints, [&] { form.BirthTimeAction()->trigger(); });
        korvilen::ui::TBirthTime& dialog = *form.BirthTimeDialog();
        std::printf("Ctrl+T to the dialog painted, first time: %.1f ms (processor time %.1f ms)\n", first.wallMs,
                    first.cpuMs);

        std::vector<Timing> opens;
        for (int i = 0; i < 20; ++i) {
            dialog.reject();
            QCoreApplication::processEvents();
            opens.push_back(Measure(dialogPaints, [&] { form.BirthTimeAction()->trigger(); }));
        }
        Report("Ctrl+T to the dialog painted, again", opens);

        auto* place = dialog.findChild<QLineEdit*>("Edit_Place");
        place->setFocus();
        PaintCounter popupPaints;
        place->completer()->popup()->installEventFilter(&popupPaints);
        place->completer()->popup()->viewport()->installEventFilter(&popupPaints);
        std::vector<Timing> keys;
        for (int round = 0; round < 4; ++round) {
            place->clear();
            for (const QChar c : QStringLiteral("Новосиб")) {
                keys.push_back(Measure(popupPaints, [&] {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(place, &press);
                }));
            }
        }
        Report("a keystroke in the place field to the suggestions painted", keys);
        place->completer()->popup()->hide();

        auto* steps = dialog.findChild<QPlainTextEdit*>("Text_Steps");
        PaintCounter stepsPaints;
        steps->viewport()->installEventFilter(&stepsPaints);
        auto* clock = dialog.findChild<QTimeEdit*>("Edit_Clock");
        std::vector<Timing> changes;
        for (int i = 0; i < 50; ++i)
            changes.push_back(Measure(stepsPaints, [&] { clock->setTime(QTime(i % 24, (i * 7) % 60)); }));
        Report("a change of the clock time to the steps repainted", changes);
        form.close();
    });
    poll.start();
    return program.Run();
}
