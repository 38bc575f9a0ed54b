// Times the card index with 10,000 cards: the window "Картотека" from
// Ctrl+O to the table painted, each keystroke of a search to the table
// repainted, and a save from the dialog's Return to the card committed (the
// core's Add, which is what the dialog waits for). Started by
// scripts/measure-cards.sh with a file of cards, which it imports into the
// (empty) index first; not a test. Besides
// the wall-clock figures it gives the processor time each took, which a busy
// machine inflates far less.
#include "Unit_Main.h"
#include "application.h"
#include "cards/exchange.h"
#include "cards/store.h"
#include "cards_window.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Times {
    std::vector<double> wall, cpu;
};

double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Times `work` up to the window's next paint being done.
template <class Work>
void Time(Times& t, QWidget& painted, Work work) {
    const auto start = Clock::now();
    const double cpu = CpuMs();
    work();
    painted.repaint();  // what the event loop would paint next, at once
    QApplication::processEvents();
    t.wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    t.cpu.push_back(CpuMs() - cpu);
}

void Report(const char* what, Times t) {
    std::sort(t.wall.begin(), t.wall.end());
    std::sort(t.cpu.begin(), t.cpu.end());
    std::printf("%-44s median %7.2f ms, worst %7.2f ms wall; median %7.2f ms processor (%zu runs)\n", what,
                t.wall[t.wall.size() / 2], t.wall.back(), t.cpu[t.cpu.size() / 2], t.wall.size());
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    korvilen::ui::TMainForm form;
    korvilen::ui::Application::SetMainWindow(&form);
    form.show();
    QApplication::processEvents();
    if (argc > 1 && form.CardIndex().All().empty()) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly)) return 1;
        const QByteArray bytes = file.readAll();
        const korvilen::cards::ParsedCards parsed =
            korvilen::cards::ParseCardsJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (parsed.error) {
            std::fprintf(stderr, "%s\n", parsed.error->c_str());
            return 1;
        }
        form.CardIndex().Import(korvilen::cards::PlanImport({}, parsed.cards), {});
    }
    const std::size_t cards = form.CardIndex().All().size();
    std::printf("%zu cards in %s\n", cards, form.CardIndex().Path().c_str());

    // The window, opened and closed again, as Ctrl+O does (the first opening
    // makes the window; later ones show it again and read the cards anew).
    Times open;
    for (int i = 0; i < 7; ++i) {
        Time(open, form, [&] { form.CardsClick(); });
        korvilen::ui::TCards* w = form.CardsWindow();
        if (i + 1 < 7) w->close();
    }
    korvilen::ui::TCards& w = *form.CardsWindow();
    QTableView& table = *w.Table();

    // Keystrokes: a name typed a letter at a time, then erased again.
    Times keys;
    const QString typed = QStringLiteral("петров");
    for (int round = 0; round < 5; ++round) {
        for (const QChar c : typed)
            Time(keys, table, [&] {
                QTest::sendKeyEvent(QTest::Click, w.SearchField(), Qt::Key_unknown, QString(c), Qt::NoModifier);
            });
        for (qsizetype k = 0; k < typed.size(); ++k)
            Time(keys, table, [&] { QTest::keyClick(w.SearchField(), Qt::Key_Backspace); });
    }

    // A click on a heading: sorted by birth date, then by name again.
    Times sort;
    for (int i = 0; i < 5; ++i) {
        Time(sort, table, [&] { table.sortByColumn(1, Qt::AscendingOrder); });
        Time(sort, table, [&] { table.sortByColumn(0, Qt::AscendingOrder); });
    }

    // Saves into the full index, as the dialog's Return commits them.
    Times save;
    korvilen::cards::Card card;
    card.birth = {15, 5, 1980, 6, 2};
    card.notes = "Замеры";
    for (int i = 0; i < 50; ++i) {
        card.name = "Замер " + std::to_string(i);
        const auto start = Clock::now();
        const double cpu = CpuMs();
        const korvilen::cards::Card saved = form.CardIndex().Add(card);
        save.wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        save.cpu.push_back(CpuMs() - cpu);
        form.CardIndex().Remove(saved.id);
    }

    Report("window open (Ctrl+O to painted)", open);
    Report("a keystroke in the search field", keys);
    Report("a click on a heading (sort)", sort);
    Report("a save committed (WAL, synchronous=NORMAL)", save);
    return 0;
}
