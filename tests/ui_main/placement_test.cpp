// Where the windows go on the screen. Run twice by ctest: on the offscreen
// platform's ordinary screen (KORVILEN_SCREEN=normal), where the main window
// is shown as laid out, and on a 1366 × 768 screen at a scale factor of 2
// (KORVILEN_SCREEN=small, 683 × 384 to offer), where it goes into a scroll
// area that fits the screen and every control stays within reach.
#include "Unit_Element.h"
#include "Unit_about.h"
#include "application.h"
#include "birth_time_dialog.h"
#include "detail_window.h"
#include "program.h"
#include "screen_fit.h"
#include "winhelp.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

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

}  // namespace

class PlacementTest : public QObject {
    Q_OBJECT
private slots:
    void theScreenIsTheOneAskedFor() {
        QVERIFY(SmallScreen() || qgetenv("KORVILEN_SCREEN") == "normal");
        if (SmallScreen())
            QCOMPARE(Available().size(), QSize(683, 384));
        else
            QVERIFY(Available().width() >= 800 && Available().height() >= 600);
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
        QVERIFY(Available().contains(program.Element().frameGeometry()));

        // The detailed chart of a calculation: the window whole on the screen,
        // its table scrolling to what the screen cannot show.
        program.MainForm().findChild<QPushButton*>("Button2")->click();
        program.MainForm().DetailAction()->trigger();
        TDetail* detail = program.MainForm().DetailWindow();
        QVERIFY(detail && detail->isVisible());
        QVERIFY2(Available().contains(detail->frameGeometry()),
                 qPrintable(QStringLiteral("%1 x %2").arg(detail->frameGeometry().width()).arg(detail->frameGeometry().height())));
        // Every column and row of the table within reach: shown, or scrolled to.
        auto* table = detail->findChild<QTableWidget*>("Table");
        QCoreApplication::processEvents();  // the view sets its scroll ranges from the event loop
        int columns = 0, rows = 0;
        for (int c = 0; c < table->columnCount(); ++c) columns += table->columnWidth(c);
        for (int r = 0; r < table->rowCount(); ++r) rows += table->rowHeight(r);
        QVERIFY(table->viewport()->width() + table->horizontalScrollBar()->maximum() >= columns);
        QVERIFY(table->viewport()->height() + table->verticalScrollBar()->maximum() >= rows);

        // "Время и место рождения": whole on the screen, its buttons in view.
        program.MainForm().BirthTimeAction()->trigger();
        TBirthTime* birthTime = program.MainForm().BirthTimeDialog();
        QVERIFY(birthTime && birthTime->isVisible());
        QVERIFY2(Available().contains(birthTime->frameGeometry()),
                 qPrintable(QStringLiteral("%1 x %2").arg(birthTime->frameGeometry().width()).arg(birthTime->frameGeometry().height())));
        for (const char* button : {"Button_Apply", "Button_Close"}) {
            const QWidget* w = birthTime->findChild<QWidget*>(button);
            QVERIFY2(WhollyInside(w, Available()) && birthTime->rect().contains(w->geometry()), button);
        }
        birthTime->reject();

        TAboutBox about(&program.MainForm());
        about.show();
        QVERIFY(Available().contains(about.frameGeometry()));

        WinHelp(&program.MainForm(), QStringLiteral("TAVOLKIN.HLP"), HELP_CONTENTS, 0);
        QWidget* help = nullptr;
        for (QWidget* w : Windows())
            if (QByteArray(w->metaObject()->className()) == "korvilen::ui::HelpViewer") help = w;
        QVERIFY(help);
        QVERIFY2(Available().contains(help->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(help->frameGeometry().x()).arg(help->frameGeometry().y())
                                .arg(help->frameGeometry().width()).arg(help->frameGeometry().height())));
        WinHelp(nullptr, QStringLiteral("TAVOLKIN.HLP"), HELP_QUIT, 0);
    }
};

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"
