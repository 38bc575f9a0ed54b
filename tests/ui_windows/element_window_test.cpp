// The element description window: what each element button shows, one window
// however often it is asked, closing and showing again.
#include "Unit_Element.h"
#include "form_geometry.h"
#include "loader_support.h"
#include "resource_library.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace korvilen::resources;
using namespace korvilen::ui;
using korvilen::Element;

namespace {

// The window's form: where its widgets are laid out.
const std::map<QString, QRect> Form = korvilen::test::FormGeometry(QStringLiteral(KORVILEN_ELEMENT_UI));

// Counts the top-level widgets that are TElement windows and currently visible. Hidden windows
// left over from earlier tests do not count. The tests use this count to check that ShowElement
// reuses the window it is called on and never brings up a second one.
int VisibleElementWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TElement*>(w) && w->isVisible()) ++n;
    return n;
}

}  // namespace

// Registers Element with the meta-type system so that QTest::addColumn<Element> and QFETCH can
// carry enum values through the data table of eachElementShowsItsCaptionAndText.
Q_DECLARE_METATYPE(korvilen::Element)

class ElementWindowTest : public QObject {
    Q_OBJECT

    QPlainTextEdit* Memo(TElement& w) { return w.findChild<QPlainTextEdit*>(QStringLiteral("Memo1")); }
    // Memo and Close look up widgets by the object names the form gives them. When the form file
    // renames a widget, these helpers must follow.
    QPushButton* Close(TElement& w) { return w.findChild<QPushButton*>(QStringLiteral("Button1")); }

private slots:
    // A freshly built window is not shown yet and still carries the form's placeholder title and
    // memo text. Only ShowElement replaces that text and shows the window.
    void startsHiddenAndUnfilled() {
        TElement w;
        QVERIFY(!w.isVisible());
        QCOMPARE(w.windowTitle(), QStringLiteral("Element"));
        QCOMPARE(Memo(w)->toPlainText(), QStringLiteral("Memo1"));
        QVERIFY(Memo(w)->isReadOnly());
        QCOMPARE(Memo(w)->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(Memo(w)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(Close(w)->text(), QStringLiteral("Закрыть"));
        // Form maps each widget name from the element .ui file to its rectangle. The window's
        // starting size must equal the rectangle stored under "Element".
        QCOMPARE(w.size(), Form.at(QStringLiteral("Element")).size());
        // No title-bar buttons: the window closes with its own button only.
        const Qt::WindowFlags flags = w.windowFlags();
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint)));
        // The window's background must take the application palette's tooltip base colour, not the
        // ordinary window colour.
        QCOMPARE(w.palette().color(QPalette::Window), QApplication::palette().color(QPalette::ToolTipBase));
    }

    // Each row holds an element, the title ShowElement must set for it, and the sentence its
    // description must begin with.
    void eachElementShowsItsCaptionAndText_data() {
        QTest::addColumn<Element>("element");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("firstSentence");
        QTest::newRow("Fire") << Element::Fire << QStringLiteral("Огонь")
                              << QStringLiteral("Огонь стимулирует, возбуждает, придает энергии.");
        QTest::newRow("Earth") << Element::Earth << QStringLiteral("Земля")
                               << QStringLiteral("Земля практична, честна и надежна.");
        QTest::newRow("Metal") << Element::Metal << QStringLiteral("Металл")
                               << QStringLiteral("Металл предприимчив, деловит и полон духа соперничества.");
        QTest::newRow("Water") << Element::Water << QStringLiteral("Вода")
                               << QStringLiteral("Вода умна, общительна и склонна к приключениям.");
        QTest::newRow("Wood") << Element::Wood << QStringLiteral("Дерево")
                              << QStringLiteral("Дерево дышит творчеством и вдохновением.");
    }
    void eachElementShowsItsCaptionAndText() {
        QFETCH(Element, element);
        QFETCH(QString, caption);
        QFETCH(QString, firstSentence);
        TElement w;
        w.ShowElement(element);
        QVERIFY(w.isVisible());
        QCOMPARE(w.windowTitle(), caption);
        const QString text = Memo(w)->toPlainText();
        // The test uses startsWith rather than equality, so the rest of each description may
        // change freely. On failure, QVERIFY2 prints the whole text.
        QVERIFY2(text.startsWith(firstSentence), qPrintable(text));
        // Every description must be under 512 characters and a single paragraph. Breaking it into
        // lines is left to the memo's wrapping.
        QVERIFY(text.size() < 512);
        QVERIFY(!text.contains(QLatin1Char('\n')));
        // Focus is checked only after the window has become active, because focusWidget refers to
        // the active window. ShowElement must leave focus on the close button.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), Close(w));
    }

    // Calling ShowElement twice for the same element must keep the same text and must not add a
    // second visible window.
    void pressingTwiceShowsOneWindowWithTheSameText() {
        TElement w;
        w.ShowElement(Element::Fire);
        const QString first = Memo(w)->toPlainText();
        w.ShowElement(Element::Fire);
        QCOMPARE(Memo(w)->toPlainText(), first);
        QCOMPARE(VisibleElementWindows(), 1);
    }

    void closeHidesAndTheNextPressShowsAgain() {
        TElement w;
        w.ShowElement(Element::Water);
        const QString text = Memo(w)->toPlainText();
        // Clicking the close button only hides the window. The same object w is read and shown
        // again afterwards.
        QTest::mouseClick(Close(w), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // Hidden, it keeps what it showed.
        QCOMPARE(w.windowTitle(), QStringLiteral("Вода"));
        QCOMPARE(Memo(w)->toPlainText(), text);
        w.ShowElement(Element::Water);
        QVERIFY(w.isVisible());
        QCOMPARE(Memo(w)->toPlainText(), text);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), Close(w));
    }

    // Showing a different element on the same window replaces both the title and the memo text.
    // The count of visible windows stays at one.
    void anotherElementReplacesCaptionAndText() {
        TElement w;
        w.ShowElement(Element::Metal);
        const QString metal = Memo(w)->toPlainText();
        w.ShowElement(Element::Wood);
        QCOMPARE(w.windowTitle(), QStringLiteral("Дерево"));
        QVERIFY(Memo(w)->toPlainText() != metal);
        QVERIFY(Memo(w)->toPlainText().startsWith(QStringLiteral("Дерево")));
        QCOMPARE(VisibleElementWindows(), 1);
    }

    // The frame can be resized; the two widgets keep their places and sizes.
    void resizingMovesNothing() {
        TElement w;
        w.ShowElement(Element::Earth);
        const QRect memo = Memo(w)->geometry();
        const QRect button = Close(w)->geometry();
        QCOMPARE(memo, Form.at(QStringLiteral("Memo1")));
        QCOMPARE(button, Form.at(QStringLiteral("Button1")));
        // The window is resized larger, then smaller. The children's rectangles are compared with
        // those read at show time, which in turn must equal the form file's rectangles. After the
        // shrink to 200 by 100, only the memo is compared.
        w.resize(600, 400);
        QCOMPARE(Memo(w)->geometry(), memo);
        QCOMPARE(Close(w)->geometry(), button);
        w.resize(200, 100);
        QCOMPARE(Memo(w)->geometry(), memo);
    }

    // A library that lacks a text, or no library at all: the program's own
    // copy of the text stands in; a text the library has is taken from it.
    void fallsBackToTheProgramsOwnText() {
        // A null library handle makes LoadString read the program's own texts. The startsWith
        // checks that follow confirm that ids 101 and 102 are the Fire and Earth texts.
        const QString ownFire = LoadString(nullptr, 101);
        const QString ownEarth = LoadString(nullptr, 102);
        QVERIFY(ownFire.startsWith(QStringLiteral("Огонь")));
        QVERIFY(ownEarth.startsWith(QStringLiteral("Земля")));

        // The built library holds only text 101. Fire must therefore come from the library, and
        // Earth, which the library lacks, from the program's own copy.
        korvilen::test::Planted partial(korvilen::qirv::Write({korvilen::test::Text(101, "Огонь из библиотеки.")}));
        {
            // The probe lives in its own scope, so its LibraryRef is gone before the window opens
            // the same library. It only proves that the file loads, so a fallback below cannot
            // come from a broken library.
            const LibraryRef probe(partial.name());
            QVERIFY(probe.get() != nullptr);  // the planted library itself is sound
        }
        TElement w(nullptr, partial.name());
        w.ShowElement(Element::Fire);
        QCOMPARE(Memo(w)->toPlainText(), QStringLiteral("Огонь из библиотеки."));
        w.ShowElement(Element::Earth);
        QCOMPARE(w.windowTitle(), QStringLiteral("Земля"));
        QCOMPARE(Memo(w)->toPlainText(), ownEarth);

        // When the library name matches no file, every text falls back to the program's own copy.
        // Fire is used here to show it.
        TElement without(nullptr, QStringLiteral("NoSuchLibrary.dll"));
        without.ShowElement(Element::Fire);
        QCOMPARE(Memo(without)->toPlainText(), ownFire);
    }

    // A long text wraps at the box's width and scrolls vertically only.
    void longTextWrapsAndScrolls() {
        TElement w;
        w.ShowElement(Element::Fire);
        // qWait(0) runs pending events so the memo lays out its text before the scroll bars'
        // visibility is read.
        QTest::qWait(0);
        QVERIFY(Memo(w)->verticalScrollBar()->isVisible());
        QVERIFY(!Memo(w)->horizontalScrollBar()->isVisible());
        QVERIFY(Memo(w)->document()->lineCount() >= 1);
        // The extra pixel allows for rounding between the document's laid-out width and the
        // viewport's width.
        QVERIFY(Memo(w)->document()->size().width() <= Memo(w)->viewport()->width() + 1);
    }
};

QTEST_MAIN(ElementWindowTest)
#include "element_window_test.moc"
