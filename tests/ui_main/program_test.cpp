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
    QVERIFY((program.MainForm().geometry().center() - desktop.center()).manhattanLength() <= 2);
}

void ProgramTest::exitEndsTheProgram_data() {
    QTest::addColumn<bool>("byCloseBox");
    QTest::addColumn<bool>("elementWindowOpen");
    QTest::newRow("Выход") << false << false;
    QTest::newRow("close box") << true << false;
    QTest::newRow("Выход with the element window open") << false << true;
}

void ProgramTest::exitEndsTheProgram() {
    QFETCH(bool, byCloseBox);
    QFETCH(bool, elementWindowOpen);
    Program program;
    bool shownWhenRunning = false;
    QTimer::singleShot(0, [&] {
        shownWhenRunning = program.MainForm().isVisible();
        if (elementWindowOpen)
            program.Element().show();
        if (byCloseBox)
            program.MainForm().close();
        else
            program.MainForm().findChild<QPushButton*>("Button1")->click();
    });
    // A program that did not end would hang here; the watchdog ends the test.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool timedOut = false;
    connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(5000);
    QCOMPARE(program.Run(), 0);
    QVERIFY(!timedOut);
    QVERIFY(shownWhenRunning);
}

QTEST_MAIN(ProgramTest)
#include "program_test.moc"
