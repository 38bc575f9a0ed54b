// The program's start and end, as main() runs them.
#include "Unit_Element.h"
#include "application.h"
#include "program.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace korvilen::ui;
using namespace korvilen::resources;

// QtTest runs these slots in the order declared: start once, then exitEndsTheProgram once for each
// row its data function adds, and each run builds its own Program.
class ProgramTest : public QObject {
    Q_OBJECT
private slots:
    void start();
    void exitEndsTheProgram_data();
    void exitEndsTheProgram();
};

void ProgramTest::start() {
    Program program;
    QCOMPARE(Application::Title(), QStringLiteral("Корвилен"));
    QCOMPARE(Application::HelpFile(), QStringLiteral("TAVOLKIN.HLP"));
    QCOMPARE(Application::MainWindow(), &program.MainForm());
    // Created in order: the main window first, then the hidden element window.
    QVERIFY(!program.Element().isVisible());
    QVERIFY(!program.MainForm().isVisible());
    // Centred on the desktop.
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    // manhattanLength adds the x and y offsets, so a centre 1 pixel off on each axis (sum 2)
    // passes, while 2 off on one axis and 1 on the other (sum 3) fails.
    QVERIFY((program.MainForm().geometry().center() - desktop.center()).manhattanLength() <= 2);
    // Every window carries the icon the desktop entry names, at each size the package installs.
    for (const int size : {16, 32, 48, 64, 128}) {
        // arg(size) fills both %1 markers, so 48 gives the path "48x48/ru.korvilen.Korvilen.png"
        // under the icons folder.
        const QImage installed(QStringLiteral(KORVILEN_ICONS_DIR "/%1x%1/ru.korvilen.Korvilen.png").arg(size));
        QVERIFY(!installed.isNull());
        // Both windows are checked. Each image is converted to one pixel format before the
        // comparison, so only pixel values can make it differ.
        for (const QWidget* w : {static_cast<const QWidget*>(&program.MainForm()), static_cast<const QWidget*>(&program.Element())})
            QCOMPARE(w->windowIcon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     installed.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

void ProgramTest::exitEndsTheProgram_data() {
    QTest::addColumn<bool>("byCloseBox");
    QTest::addColumn<bool>("elementWindowOpen");
    QTest::addColumn<bool>("helpOpen");
    QTest::newRow("Выход") << false << false << false;
    QTest::newRow("close box") << true << false << false;
    QTest::newRow("Выход with the element window open") << false << true << false;
    QTest::newRow("close box with help open") << true << false << true;
}

void ProgramTest::exitEndsTheProgram() {
    QFETCH(bool, byCloseBox);
    QFETCH(bool, elementWindowOpen);
    QFETCH(bool, helpOpen);
    Program program;
    // Counts every top-level HelpViewer, hidden ones included, so a viewer that is only hidden
    // still counts afterwards.
    auto helpWindows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += QByteArray(w->metaObject()->className()) == "korvilen::ui::HelpViewer" ? 1 : 0;
        return n;
    };
    int helpWindowsWhileRunning = 0;
    bool shownWhenRunning = false;
    // A zero-delay single shot fires only once Run has entered the event loop, so the visibility
    // read here is the one Run gives the window.
    QTimer::singleShot(0, [&] {
        shownWhenRunning = program.MainForm().isVisible();
        if (elementWindowOpen)
            program.Element().show();
        if (helpOpen) {
            program.MainForm().findChild<QPushButton*>("Button4")->click();
            helpWindowsWhileRunning = helpWindows();
        }
        if (byCloseBox)
            program.MainForm().close();
        else
            program.MainForm().findChild<QPushButton*>("Button1")->click();
    });
    // A program that did not end would hang here; the watchdog ends the test.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool timedOut = false;
    // exit(1) ends the hanging loop with code 1, which fails the comparison with 0 below instead
    // of blocking the test run.
    connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(5000);
    QCOMPARE(program.Run(), 0);
    QVERIFY(!timedOut);
    QVERIFY(shownWhenRunning);
    // The help viewer goes with the program.
    QCOMPARE(helpWindowsWhileRunning, helpOpen ? 1 : 0);
    // Read after Run has returned, so any viewer opened during the run must be gone by then.
    QCOMPARE(helpWindows(), 0);
}

QTEST_MAIN(ProgramTest)
#include "program_test.moc"
