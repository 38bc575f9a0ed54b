// The element description window: what each element button shows, one window
// however often it is asked, closing and showing again.
#include "Unit_Element.h"
#include "loader_support.h"
#include "resource_library.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace korvilen::ui;

namespace {

using Fill = void (TElement::*)();

int VisibleElementWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TElement*>(w) && w->isVisible()) ++n;
    return n;
}

}  // namespace

Q_DECLARE_METATYPE(Fill)

class ElementWindowTest : public QObject {
    Q_OBJECT

    QPlainTextEdit* Memo(TElement& w) { return w.findChild<QPlainTextEdit*>(QStringLiteral("Memo1")); }
    QPushButton* Close(TElement& w) { return w.findChild<QPushButton*>(QStringLiteral("Button1")); }

private slots:
    void startsHiddenAndUnfilled() {
        TElement w;
        QVERIFY(!w.isVisible());
        QCOMPARE(w.windowTitle(), QStringLiteral("Element"));
        QCOMPARE(Memo(w)->toPlainText(), QStringLiteral("Memo1"));
        QVERIFY(Memo(w)->isReadOnly());
        QCOMPARE(Memo(w)->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(Memo(w)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(Close(w)->text(), QStringLiteral("Закрыть"));
        QCOMPARE(w.size(), QSize(344, 193));
        // No title-bar buttons: the window closes with its own button only.
        const Qt::WindowFlags flags = w.windowFlags();
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint)));
        QCOMPARE(w.palette().color(QPalette::Window), QApplication::palette().color(QPalette::ToolTipBase));
    }

    void eachElementShowsItsCaptionAndText_data() {
        QTest::addColumn<Fill>("fill");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("firstSentence");
        QTest::newRow("Fire") << &TElement::Fire << QStringLiteral("Огонь")
                              << QStringLiteral("Огонь стимулирует, возбуждает, придает энергии.");
        QTest::newRow("Earth") << &TElement::Earth << QStringLiteral("Земля")
                               << QStringLiteral("Земля практична, честна и надежна.");
        QTest::newRow("Metal") << &TElement::Metal << QStringLiteral("Металл")
                               << QStringLiteral("Металл предприимчив, деловит и полон духа соперничества.");
        QTest::newRow("Water") << &TElement::Water << QStringLiteral("Вода")
                               << QStringLiteral("Вода умна, общительна и склонна к приключениям.");
        QTest::newRow("Wood") << &TElement::Wood << QStringLiteral("Дерево")
                              << QStringLiteral("Дерево дышит творчеством и вдохновением.");
    }
    void eachElementShowsItsCaptionAndText() {
        QFETCH(Fill, fill);
        QFETCH(QString, caption);
        QFETCH(QString, firstSentence);
        TElement w;
        (w.*fill)();
        QVERIFY(w.isVisible());
        QCOMPARE(w.windowTitle(), caption);
        const QString text = Memo(w)->toPlainText();
        QVERIFY2(text.startsWith(firstSentence), qPrintable(text));
        QVERIFY(text.size() < 512);
        QVERIFY(!text.contains(QLatin1Char('\n')));
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), Close(w));
    }

    void pressingTwiceShowsOneWindowWithTheSameText() {
        TElement w;
        w.Fire();
        const QString first = Memo(w)->toPlainText();
        w.Fire();
        QCOMPARE(Memo(w)->toPlainText(), first);
        QCOMPARE(VisibleElementWindows(), 1);
    }

    void closeHidesAndTheNextPressShowsAgain() {
        TElement w;
        w.Water();
        const QString text = Memo(w)->toPlainText();
        QTest::mouseClick(Close(w), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // Hidden, it keeps what it showed.
        QCOMPARE(w.windowTitle(), QStringLiteral("Вода"));
        QCOMPARE(Memo(w)->toPlainText(), text);
        w.Water();
        QVERIFY(w.isVisible());
        QCOMPARE(Memo(w)->toPlainText(), text);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), Close(w));
    }

    void anotherElementReplacesCaptionAndText() {
        TElement w;
        w.Metal();
        const QString metal = Memo(w)->toPlainText();
        w.Wood();
        QCOMPARE(w.windowTitle(), QStringLiteral("Дерево"));
        QVERIFY(Memo(w)->toPlainText() != metal);
        QVERIFY(Memo(w)->toPlainText().startsWith(QStringLiteral("Дерево")));
        QCOMPARE(VisibleElementWindows(), 1);
    }

    // The frame can be resized; the two widgets keep their places and sizes.
    void resizingMovesNothing() {
        TElement w;
        w.Earth();
        const QRect memo = Memo(w)->geometry();
        const QRect button = Close(w)->geometry();
        QCOMPARE(memo, QRect(8, 8, 329, 145));
        QCOMPARE(button, QRect(232, 160, 107, 25));
        w.resize(600, 400);
        QCOMPARE(Memo(w)->geometry(), memo);
        QCOMPARE(Close(w)->geometry(), button);
        w.resize(200, 100);
        QCOMPARE(Memo(w)->geometry(), memo);
    }

    // A library that lacks a text, or no library at all: the program's own
    // copy of the text stands in; a text the library has is taken from it.
    void fallsBackToTheProgramsOwnText() {
        const QString ownFire = LoadString(nullptr, 101);
        const QString ownEarth = LoadString(nullptr, 102);
        QVERIFY(ownFire.startsWith(QStringLiteral("Огонь")));
        QVERIFY(ownEarth.startsWith(QStringLiteral("Земля")));

        korvilen::test::Planted partial(korvilen::qirv::Write({korvilen::test::Text(101, "Огонь из библиотеки.")}));
        {
            const LibraryRef probe(partial.name());
            QVERIFY(probe.get() != nullptr);  // the planted library itself is sound
        }
        TElement w(nullptr, partial.name());
        w.Fire();
        QCOMPARE(Memo(w)->toPlainText(), QStringLiteral("Огонь из библиотеки."));
        w.Earth();
        QCOMPARE(w.windowTitle(), QStringLiteral("Земля"));
        QCOMPARE(Memo(w)->toPlainText(), ownEarth);

        TElement without(nullptr, QStringLiteral("NoSuchLibrary.dll"));
        without.Fire();
        QCOMPARE(Memo(without)->toPlainText(), ownFire);
    }

    // A long text wraps at the box's width and scrolls vertically only.
    void longTextWrapsAndScrolls() {
        TElement w;
        w.Fire();
        QTest::qWait(0);
        QVERIFY(Memo(w)->verticalScrollBar()->isVisible());
        QVERIFY(!Memo(w)->horizontalScrollBar()->isVisible());
        QVERIFY(Memo(w)->document()->lineCount() >= 1);
        QVERIFY(Memo(w)->document()->size().width() <= Memo(w)->viewport()->width() + 1);
    }
};

QTEST_MAIN(ElementWindowTest)
#include "element_window_test.moc"
