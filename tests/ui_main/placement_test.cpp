// Where the windows go on the screen. Run twice by ctest: on an 800 × 600
// screen (KORVILEN_SCREEN=normal), where the main window is shown as laid
// out, and on a 1366 × 768 screen at a scale factor of 2 (KORVILEN_SCREEN=small,
// 683 × 384 to offer), where it goes into a scroll area that fits the screen
// and every control stays within reach. Every other window and dialog lies
// whole on the screen on both.
#include "Unit_Element.h"
#include "Unit_about.h"
#include "application.h"
#include "birth_time_dialog.h"
#include "card_dialog.h"
#include "cards/store.h"
#include "cards_window.h"
#include "import_dialog.h"
#include "chart_export.h"
#include "detail_window.h"
#include "dialog_fit.h"
#include "program.h"
#include "screen_fit.h"
#include "winhelp.h"
#include "window_support.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

using namespace korvilen::ui;

namespace {

bool SmallScreen() { return qgetenv("KORVILEN_SCREEN") == "small"; }
QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The visible top-level windows of the program.
QList<QWidget*> Windows() {
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown << w;
    return shown;
}

// Whether the part of `w` inside `area` (both in global coordinates) is all of it.
bool WhollyInside(const QWidget* w, const QRect& area) {
    return area.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
}

// What is wrong with where a window lies: nothing (an empty text) when its
// frame is whole on the screen's free area. The offscreen platform draws no
// frame; a title bar of the style's height is counted above the window there,
// as a window system would put it.
QString OffTheScreen(const QWidget* w) {
    QRect frame = w->frameGeometry();
    if (frame == w->geometry()) frame.setTop(frame.top() - w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w));
    if (Available().contains(frame)) return {};
    return QStringLiteral("%1: frame %2,%3 %4x%5 on %6x%7")
        .arg(w->windowTitle())
        .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
        .arg(Available().width()).arg(Available().height());
}

// Scrolled anywhere, each column's heading lies over its column and each
// row's caption beside its row, and headings and captions start where the
// cells do.
void HeadingsFollowTheirCells(QTableWidget& table) {
    QHeaderView& top = *table.horizontalHeader();
    QHeaderView& side = *table.verticalHeader();
    const QPoint cells = table.viewport()->mapToGlobal(QPoint(0, 0));
    QCOMPARE(top.mapToGlobal(QPoint(0, 0)).x(), cells.x());
    QCOMPARE(side.mapToGlobal(QPoint(0, 0)).y(), cells.y());
    for (QScrollBar* bar : {table.horizontalScrollBar(), table.verticalScrollBar()}) {
        for (const int value : {0, bar->maximum() / 3, bar->maximum() / 2, bar->maximum()}) {
            bar->setValue(value);
            QCoreApplication::processEvents();
            for (int c = 0; c < table.columnCount(); ++c) {
                const QRect cell = table.visualRect(table.model()->index(0, c));
                QCOMPARE(top.mapToGlobal(QPoint(top.sectionViewportPosition(c), 0)).x(),
                         table.viewport()->mapToGlobal(cell.topLeft()).x());
                QCOMPARE(top.sectionSize(c), cell.width() + (table.showGrid() ? 1 : 0));
            }
            for (int r = 0; r < table.rowCount(); ++r) {
                const QRect cell = table.visualRect(table.model()->index(r, 0));
                QCOMPARE(side.mapToGlobal(QPoint(0, side.sectionViewportPosition(r))).y(),
                         table.viewport()->mapToGlobal(cell.topLeft()).y());
            }
        }
        bar->setValue(0);
    }
}

}  // namespace

class PlacementTest : public QObject {
    Q_OBJECT
private slots:
    void theScreenIsTheOneAskedFor() {
        QVERIFY(SmallScreen() || qgetenv("KORVILEN_SCREEN") == "normal");
        if (SmallScreen())
            QCOMPARE(Available().size(), QSize(683, 384));
        else
            QCOMPARE(Available().size(), QSize(800, 600));
    }

    void fitFrame_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("fitted");
        const QRect screen(0, 0, 683, 384);
        QTest::newRow("inside: stays") << QRect(10, 20, 300, 200) << screen << QRect(10, 20, 300, 200);
        QTest::newRow("past the bottom: moved up") << QRect(10, 300, 300, 200) << screen << QRect(10, 184, 300, 200);
        QTest::newRow("past the right: moved left") << QRect(500, 0, 300, 200) << screen << QRect(383, 0, 300, 200);
        QTest::newRow("above and left: moved in") << QRect(-5, -9, 300, 200) << screen << QRect(0, 0, 300, 200);
        QTest::newRow("too tall: as tall as the area") << QRect(40, 50, 600, 412) << screen << QRect(40, 0, 600, 384);
        QTest::newRow("too large: the area") << QRect(-10, 10, 900, 700) << screen << screen;
        QTest::newRow("an area away from the origin") << QRect(0, 0, 100, 100) << QRect(200, 30, 600, 570)
                                                      << QRect(200, 30, 100, 100);
    }
    void fitFrame() {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(QRect, fitted);
        QCOMPARE(FitFrame(frame, available), fitted);
    }

    // The dialogs the chart actions and an error open.
    void dialogsWithinTheScreen_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("save dialog") << 0;
        QTest::newRow("print dialog") << 1;
        QTest::newRow("error box") << 2;
    }
    void dialogsWithinTheScreen() {
        QFETCH(int, which);
        Program program;
        TMainForm& form = program.MainForm();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const auto page = korvilen::paper::CollectChartPage({15, 5, 1980, 6, 2}, std::chrono::year{2025} / 6 / 1);
        QVERIFY(page);
        const std::function<void()> open[] = {
            [&] { SaveChart(form, *page); },
            [&] { PrintChart(form, *page); },
            [] { Application::ShowException(std::runtime_error("Ошибка для проверки")); },
        };
        QString fault = QStringLiteral("no dialog");
        korvilen::test::DialogAnswer<QDialog> answer([&](QDialog& d) {
            QCoreApplication::sendPostedEvents();  // the dialog's showing ends
            fault = OffTheScreen(&d);
            d.reject();
        });
        open[which]();
        QVERIFY(answer.seen);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void fitsOn_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<bool>("fits");
        QTest::newRow("ordinary screen") << QSize(640, 453) << QRect(0, 0, 1366, 740) << true;
        QTest::newRow("just enough") << QSize(640, 453) << QRect(0, 0, 640, 477) << true;
        QTest::newRow("a pixel short for the title bar") << QSize(640, 453) << QRect(0, 0, 640, 476) << false;
        QTest::newRow("too narrow") << QSize(640, 453) << QRect(0, 0, 639, 900) << false;
        QTest::newRow("scale 2 on 1366x768") << QSize(640, 453) << QRect(0, 0, 683, 384) << false;
    }
    void fitsOn() {
        QFETCH(QSize, window);
        QFETCH(QRect, available);
        QFETCH(bool, fits);
        QCOMPARE(FitsOn(window, available, 24), fits);
    }

    // The main window as the program shows it; "Выход" ends the program either way.
    void mainWindow() {
        Program program;
        TMainForm& form = program.MainForm();
        QList<QWidget*> shown;
        QRect frame;
        QTimer::singleShot(0, [&] {
            shown = Windows();
            if (!shown.isEmpty()) frame = shown.front()->frameGeometry();
            QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
        });
        QCOMPARE(program.Run(), 0);

        QCOMPARE(shown.size(), 1);
        QVERIFY(Available().contains(frame));
        QCOMPARE(form.size(), QSize(640, 453));
        if (SmallScreen()) {
            auto* scrolled = qobject_cast<QScrollArea*>(shown.front());
            QVERIFY(scrolled);
            QCOMPARE(scrolled->widget(), &form);
            QCOMPARE(scrolled->windowTitle(), QStringLiteral("Корвилен"));
            QVERIFY(scrolled->verticalScrollBar()->maximum() > 0);
        } else {
            QCOMPARE(shown.front(), &form);
            QVERIFY2((frame.center() - Available().center()).manhattanLength() <= 4,
                     qPrintable(QStringLiteral("%1,%2").arg(frame.center().x()).arg(frame.center().y())));
        }
    }

    // On the small screen every control comes into view as Tab reaches it,
    // and PageDown on a button scrolls down to the luck pillars.
    void everyControlWithinReach() {
        if (!SmallScreen()) QSKIP("the window fits this screen whole");
        Program program;
        TMainForm& form = program.MainForm();
        const auto scrolled = FitOnScreen(form);
        QVERIFY(scrolled);
        form.show();
        scrolled->show();
        QVERIFY(QTest::qWaitForWindowActive(scrolled.get()));
        QWidget* viewport = scrolled->viewport();
        const QRect seen(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());

        form.findChild<QPushButton*>("Button2")->click();  // brings the element button into the order
        form.findChild<QWidget*>("ComboBox1")->setFocus();
        QStringList reached;
        for (int i = 0; i < 10; ++i) {
            QWidget* focused = QApplication::focusWidget();
            reached << focused->objectName();
            QVERIFY2(WhollyInside(focused, seen), qPrintable(focused->objectName()));
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QCOMPARE(reached.size(), 10);
        QCOMPARE(reached.front(), QStringLiteral("ComboBox1"));

        QWidget* lastLuck = form.findChild<QWidget*>("Label_Tzhi6");
        QVERIFY(!WhollyInside(lastLuck, seen));
        auto* exit = form.findChild<QPushButton*>("Button1");
        exit->setFocus();
        QTest::keyClick(exit, Qt::Key_PageDown);
        QVERIFY(WhollyInside(lastLuck, seen));
    }

    // The other windows open within the screen's free area too.
    void otherWindowsWithinTheScreen() {
        Program program;
        Application::SetMainWindow(&program.MainForm());
        program.Element().ShowElement(korvilen::Element::Fire);
        QVERIFY2(OffTheScreen(&program.Element()).isEmpty(), qPrintable(OffTheScreen(&program.Element())));

        // The detailed chart of a calculation: the window whole on the screen,
        // its table scrolling to what the screen cannot show.
        program.MainForm().findChild<QPushButton*>("Button2")->click();
        program.MainForm().DetailAction()->trigger();
        TDetail* detail = program.MainForm().DetailWindow();
        QVERIFY(detail && detail->isVisible());
        QVERIFY2(OffTheScreen(detail).isEmpty(), qPrintable(OffTheScreen(detail)));
        // Every column and row of the table within reach: shown, or scrolled to.
        auto* table = detail->findChild<QTableWidget*>("Table");
        QCoreApplication::processEvents();  // the view sets its scroll ranges from the event loop
        int columns = 0, rows = 0;
        for (int c = 0; c < table->columnCount(); ++c) columns += table->columnWidth(c);
        for (int r = 0; r < table->rowCount(); ++r) rows += table->rowHeight(r);
        QVERIFY(table->viewport()->width() + table->horizontalScrollBar()->maximum() >= columns);
        QVERIFY(table->viewport()->height() + table->verticalScrollBar()->maximum() >= rows);
        if (SmallScreen()) QVERIFY(table->horizontalScrollBar()->maximum() > 0);
        HeadingsFollowTheirCells(*table);

        // "Время и место рождения": whole on the screen, its buttons in view.
        program.MainForm().BirthTimeAction()->trigger();
        TBirthTime* birthTime = program.MainForm().BirthTimeDialog();
        QVERIFY(birthTime && birthTime->isVisible());
        QVERIFY2(OffTheScreen(birthTime).isEmpty(), qPrintable(OffTheScreen(birthTime)));
        for (const char* button : {"Button_Apply", "Button_Close"}) {
            const QWidget* w = birthTime->findChild<QWidget*>(button);
            QVERIFY2(WhollyInside(w, Available()) && birthTime->rect().contains(w->geometry()), button);
        }
        birthTime->reject();

        TAboutBox about(&program.MainForm());
        about.show();
        QVERIFY2(OffTheScreen(&about).isEmpty(), qPrintable(OffTheScreen(&about)));

        WinHelp(&program.MainForm(), QStringLiteral("TAVOLKIN.HLP"), HELP_CONTENTS, 0);
        QWidget* help = nullptr;
        for (QWidget* w : Windows())
            if (QByteArray(w->metaObject()->className()) == "korvilen::ui::HelpViewer") help = w;
        QVERIFY(help);
        QVERIFY2(OffTheScreen(help).isEmpty(), qPrintable(OffTheScreen(help)));
        WinHelp(nullptr, QStringLiteral("TAVOLKIN.HLP"), HELP_QUIT, 0);
    }

    // The card index window, the dialog of a card and the import's questions:
    // whole on the screen, every button of the card index window at least as
    // wide as its text needs.
    void cardIndexWindowsWithinTheScreen() {
        QTemporaryDir data;
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        korvilen::cards::Card card;
        card.name = "Анна";
        card.birth = {15, 5, 1980, 6, 2};
        korvilen::cards::CardIndex index(data.path().toStdString() + "/korvilen/cards.sqlite");
        index.Add(card);

        Program program;
        TMainForm& form = program.MainForm();
        Application::SetMainWindow(&form);
        form.show();
        form.CardsAction()->trigger();
        TCards* cards = form.CardsWindow();
        QVERIFY(cards && cards->isVisible());
        QCoreApplication::sendPostedEvents();
        QVERIFY2(OffTheScreen(cards).isEmpty(), qPrintable(OffTheScreen(cards)));
        for (QPushButton* b : cards->findChildren<QPushButton*>()) {
            QVERIFY2(QRect(QPoint(0, 0), cards->size()).contains(QRect(b->mapTo(cards, QPoint(0, 0)), b->size())),
                     qPrintable(b->text()));
            QVERIFY2(b->width() >= b->minimumSizeHint().width(), qPrintable(b->text()));
        }
        cards->close();

        form.findChild<QPushButton*>("Button2")->click();
        QString fault = QStringLiteral("no dialog");
        korvilen::test::DialogAnswer<TCardDialog> answer([&](TCardDialog& d) {
            QCoreApplication::sendPostedEvents();
            fault = OffTheScreen(&d);
            d.reject();
        });
        form.SaveCardAction()->trigger();
        QVERIFY(answer.seen);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        korvilen::cards::ImportPlan plan;
        for (int i = 0; i < 12; ++i) plan.conflicts.push_back({card, card});
        TImportDialog ask(plan, QStringLiteral("копия.json"), &form);
        ask.show();
        QCoreApplication::sendPostedEvents();
        QVERIFY2(OffTheScreen(&ask).isEmpty(), qPrintable(OffTheScreen(&ask)));
    }
};

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"
