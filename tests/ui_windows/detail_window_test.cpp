// The detailed chart window as a user reaches it: Ctrl+D on the main window
// after a calculation, filled for a known chart and titled by it, refreshed by
// each new calculation, emptied and out of reach after an impossible date,
// closed with Escape; its table's corner drawn apart from the first heading;
// its own context menu and copy; the help at its topics.
#include "Unit_Main.h"
#include "main_form_support.h"
#include "application.h"
#include "chart_export.h"
#include "detail_window.h"
#include "help_viewer.h"
#include "window_support.h"
#include "winhelp.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHeaderView>
#include <QImage>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

using namespace korvilen;
using namespace korvilen::ui;
using test::Select;
using test::Selection;

namespace {

void Calculate(TMainForm& f) { QTest::mouseClick(f.findChild<QPushButton*>("Button2"), Qt::LeftButton); }

void PressCtrlD(TMainForm& f) { QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier); }

QTableWidget* Table(TDetail& d) { return d.findChild<QTableWidget*>("Table"); }
QString LuckStartLabel(TDetail& d) { return d.findChild<QLabel*>("Label_LuckStart")->text(); }

// A row of the table, left to right.
QStringList Row(TDetail& d, const QString& caption) {
    const int r = int(TDetail::RowCaptions().indexOf(caption));
    QStringList cells;
    for (int c = 0; c < Table(d)->columnCount(); ++c) cells << Table(d)->item(r, c)->text();
    return cells;
}

const QString Stems = QStringLiteral("Небесный ствол и его божество (十神)");
const QString Branches = QStringLiteral("Земная ветвь");
const QString Hidden = QStringLiteral("Скрытые стволы (藏干)");
const QString Stages = QStringLiteral("Стадия жизни ствола дня (十二长生)");
const QString Nayin = QStringLiteral("На Инь (纳音)");

}  // namespace

class DetailWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TMainForm> form_;

    // A shown and active main window, so that its shortcuts answer.
    TMainForm& Form() {
        form_ = test::ShownMainForm();
        return *form_;
    }

private slots:
    void initTestCase() {
        Application::SetTitle(QStringLiteral("Корвилен"));
        Application::SetHelpFile(QStringLiteral("TAVOLKIN.HLP"));
    }
    void cleanup() { form_.reset(); }

    void DisabledBeforeTheFirstCalculation() {
        TMainForm& f = Form();
        QAction* action = f.DetailAction();
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("Подробная карта"));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
        QVERIFY(!action->isEnabled());
        PressCtrlD(f);
        QVERIFY(!f.DetailWindow());
    }

    void OpenedByCtrlDAndFilledForAKnownChart() {
        TMainForm& f = Form();
        Select(f, {23, 12, 2005, 5, 1});  // 7:00-9:00, a man
        Calculate(f);
        QVERIFY(f.DetailAction()->isEnabled());
        PressCtrlD(f);
        TDetail* d = f.DetailWindow();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QVERIFY(!d->isModal());
        QCOMPARE(d->parent(), &f);
        // Whose chart it is, in the title and for a screen reader.
        QCOMPARE(d->windowTitle(), QStringLiteral("Подробная карта — 23 декабря 2005, 7:00—9:00, мужчина"));
        QCOMPARE(AccessibleNameOf(d), d->windowTitle());

        // Hour, day, month, year, as the main window's columns.
        QStringList headings;
        for (int c = 0; c < 4; ++c) headings << Table(*d)->horizontalHeaderItem(c)->text();
        QCOMPARE(headings, (QStringList{"ЧАС  壬辰", "ДЕНЬ  辛巳", "МЕСЯЦ  戊子", "ГОД  乙酉"}));
        // Each stem with its Russian name and its god, the day's the day master.
        QCOMPARE(Row(*d, Stems), (QStringList{"壬 Жэнь — Ранящий чиновник (伤官)", "辛 Синь — Хозяин дня (日主)",
                                              "戊 У — Прямая печать (正印)", "乙 И — Непрямое богатство (偏财)"}));
        QCOMPARE(Row(*d, Branches), (QStringList{"辰 Чэнь", "巳 Сы", "子 Цзы", "酉 Ю"}));
        QCOMPARE(Row(*d, Hidden),
                 (QStringList{"戊 У — Прямая печать (正印)\n乙 И — Непрямое богатство (偏财)\n癸 Гуй — Бог еды (食神)",
                              "丙 Бин — Прямой чиновник (正官)\n庚 Гэн — Грабитель богатства (劫财)\n戊 У — Прямая печать (正印)",
                              "癸 Гуй — Бог еды (食神)", "辛 Синь — Друг (比肩)"}));
        QCOMPARE(Row(*d, Stages), (QStringList{"Могила (墓)", "Смерть (死)", "Рождение (长生)",
                                               "Вступление в должность (临官)"}));
        QCOMPARE(Row(*d, Nayin), (QStringList{"Вода длинной реки (长流水)", "Металл белого воска (白蜡金)",
                                              "Огонь молнии (霹雳火)", "Вода источника (泉中水)"}));
        QCOMPARE(LuckStartLabel(*d), QStringLiteral("16 дней — 5 лет 4 мес. (возраст в главном окне: 5)"));

        // A screen reader hears each cell with its column and row.
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Table(*d));
        QVERIFY(table && table->tableInterface());
        QAccessibleInterface* cell = table->tableInterface()->cellAt(int(TDetail::RowCaptions().indexOf(Stages)), 1);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("ДЕНЬ, ") + Stages + QStringLiteral(": Смерть (死)"));
        QCOMPARE(cell->text(QAccessible::Description), QStringLiteral("Столбец: ДЕНЬ; строка: ") + Stages);
        QCOMPARE(AccessibleNameOf(d->findChild<QLabel*>("Label_LuckStart")),
                 QStringLiteral("Начало столпов удачи по дням: 16 дней — 5 лет 4 мес. (возраст в главном окне: 5)"));

        // Asked again, the same window comes up.
        PressCtrlD(f);
        QCOMPARE(f.DetailWindow(), d);
    }

    void RefreshedByEachCalculationWhileOpen() {
        TMainForm& f = Form();
        Select(f, {23, 12, 2005, 5, 1});
        Calculate(f);
        PressCtrlD(f);
        TDetail* d = f.DetailWindow();
        QVERIFY(d && d->isVisible());
        // The woman of 3 May 1980: 29 days back to 4 April, while the window says 1.
        Select(f, {3, 5, 1980, 7, 2});
        Calculate(f);
        QCOMPARE(LuckStartLabel(*d), QStringLiteral("29 дней — 9 лет 8 мес. (возраст в главном окне: 1)"));
        QCOMPARE(Table(*d)->horizontalHeaderItem(3)->text(), QStringLiteral("ГОД  庚申"));
        QCOMPARE(Row(*d, Stems)[1], QStringLiteral("丙 Бин — Хозяин дня (日主)"));
    }

    void AnImpossibleDateEmptiesItUntilTheNextGoodCalculation() {
        TMainForm& f = Form();
        Select(f, {23, 12, 2005, 5, 1});
        Calculate(f);
        PressCtrlD(f);
        TDetail* d = f.DetailWindow();
        QVERIFY(d);
        Select(f, {31, 6, 1950, 1, 1});
        {
            test::MessageBoxWatch watch;
            Calculate(f);
            QVERIFY(watch.seen);
        }
        QVERIFY(!f.DetailAction()->isEnabled());
        QCOMPARE(LuckStartLabel(*d), QString());
        QCOMPARE(Row(*d, Nayin), (QStringList{"", "", "", ""}));
        QCOMPARE(d->windowTitle(), QStringLiteral("Подробная карта"));
        Select(f, {3, 5, 1980, 7, 2});
        Calculate(f);
        QVERIFY(f.DetailAction()->isEnabled());
        QCOMPARE(LuckStartLabel(*d), QStringLiteral("29 дней — 9 лет 8 мес. (возраст в главном окне: 1)"));
    }

    void EscapeClosesItAndCtrlDBringsItBack() {
        TMainForm& f = Form();
        Select(f, {23, 12, 2005, 5, 1});
        Calculate(f);
        PressCtrlD(f);
        TDetail* d = f.DetailWindow();
        QVERIFY(d && d->isVisible());
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QVERIFY(f.isVisible());
        // Closed, it is not refreshed; opened again, it shows the last chart.
        Select(f, {3, 5, 1980, 7, 2});
        Calculate(f);
        QCOMPARE(LuckStartLabel(*d), QStringLiteral("16 дней — 5 лет 4 мес. (возраст в главном окне: 5)"));
        f.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&f);
        PressCtrlD(f);
        QCOMPARE(f.DetailWindow(), d);
        QVERIFY(d->isVisible());
        QCOMPARE(LuckStartLabel(*d), QStringLiteral("29 дней — 9 лет 8 мес. (возраст в главном окне: 1)"));
    }

    // The window's table and the chart's text (korvilen-chart's, the copied
    // one) show the same lines under the same captions, pillar by pillar.
    void TheTableAndTheTextAgree() {
        TMainForm& f = Form();
        const ChartInput in{3, 5, 1980, 7, 2};
        Select(f, {3, 5, 1980, 7, 2});
        Calculate(f);
        PressCtrlD(f);
        QTableWidget* table = Table(*f.DetailWindow());
        const QString text = ChartText(in);
        const qsizetype detail = text.indexOf(QStringLiteral("\nПодробная карта\n"));
        QVERIFY(detail > 0);
        for (int c = 0; c < table->columnCount(); ++c) {
            // "ЧАС  壬辰" over the column, "ЧАС: 壬辰" over the block
            const QStringList heading = table->horizontalHeaderItem(c)->text().split(QStringLiteral("  "));
            QCOMPARE(heading.size(), 2);
            const qsizetype from = text.indexOf(u'\n' + heading[0] + QStringLiteral(": ") + heading[1] + u'\n', detail);
            QVERIFY2(from > 0, qPrintable(heading.join(u' ')));
            const qsizetype to = text.indexOf(QStringLiteral("\n\n"), from + 1);
            const QString block = text.mid(from, to - from + 1);
            for (int r = 0; r < table->rowCount(); ++r) {
                const QStringList lines = table->item(r, c)->text().split(u'\n');
                QString pattern = QStringLiteral("\n  ") + QRegularExpression::escape(table->verticalHeaderItem(r)->text() + u':');
                for (const QString& line : lines) pattern += QStringLiteral(" +") + QRegularExpression::escape(line) + QStringLiteral("\n");
                QVERIFY2(QRegularExpression(pattern).match(block).hasMatch(), qPrintable(pattern + QStringLiteral(" in ") + block));
            }
        }
    }

    // The window's own menu, however it is asked for, wherever on the window.
    void ContextMenuIsItsOwn_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("right click on a cell") << QStringLiteral("cell");
        QTest::newRow("right click on a heading") << QStringLiteral("heading");
        QTest::newRow("right click on the luck start") << QStringLiteral("Label_LuckStart");
        QTest::newRow("menu key on the table") << QStringLiteral("menu key");
        QTest::newRow("Shift+F10 on «Закрыть»") << QStringLiteral("Shift+F10");
    }
    void ContextMenuIsItsOwn() {
        QFETCH(QString, how);
        TDetail* opened = OpenedFor({23, 12, 2005, 5, 1});
        QVERIFY(opened);
        TDetail& d = *opened;
        QTableWidget* table = Table(d);
        test::MenuWatch watch;
        QWidget* target = nullptr;
        QPoint at;
        if (how == QStringLiteral("cell")) {
            target = table->viewport();
            at = table->visualRect(table->model()->index(2, 1)).center();
        } else if (how == QStringLiteral("heading")) {
            target = table->horizontalHeader()->viewport();
            at = QPoint(table->horizontalHeader()->sectionViewportPosition(1) + 10, 5);
        } else if (how == QStringLiteral("Label_LuckStart")) {
            target = d.findChild<QLabel*>(how);
            at = target->rect().center();
        }
        if (target) {
            QTest::mouseClick(d.windowHandle(), Qt::RightButton, {}, target->mapTo(&d, at));
        } else if (how == QStringLiteral("menu key")) {
            // The desktop turns the menu key into a request for the focused widget's menu.
            table->setFocus();
            QContextMenuEvent request(QContextMenuEvent::Keyboard, table->rect().center(),
                                      table->mapToGlobal(table->rect().center()));
            QApplication::sendEvent(table, &request);
        } else {
            d.findChild<QPushButton*>("Button_Close")->setFocus();
            QTest::keyClick(&d, Qt::Key_F10, Qt::ShiftModifier);
        }
        QTRY_VERIFY(watch.seen);
        QCOMPARE(watch.Menu().texts, (QStringList{"Копировать подробную карту", "Копировать ячейку", "", "Справка"}));
        QCOMPARE(watch.Menu().shortcuts, (QStringList{"Ctrl+C", "", "", "F1"}));
        QVERIFY(d.isVisible());
    }

    // Ctrl+C copies the whole detailed chart wherever the focus is, a cell of
    // the table included: as text, the input line and the detailed chart as
    // korvilen-chart prints it; as HTML, a table of the same captions and cells.
    void CtrlCCopiesTheWholeChart_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("a cell") << QStringLiteral("Table");
        QTest::newRow("the luck start") << QStringLiteral("Label_LuckStart");
        QTest::newRow("«Закрыть»") << QStringLiteral("Button_Close");
    }
    void CtrlCCopiesTheWholeChart() {
        QFETCH(QString, focus);
        const ChartInput in{3, 5, 1980, 7, 2};
        TDetail* opened = OpenedFor({3, 5, 1980, 7, 2});
        QVERIFY(opened);
        TDetail& d = *opened;
        Table(d)->setCurrentCell(2, 1);
        auto* focused = d.findChild<QWidget*>(focus);
        focused->setFocus();
        QApplication::clipboard()->clear();
        QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);

        const QString whole = ChartText(in);
        const QString expected = InputLine(in) + QStringLiteral("\n\n") + whole.mid(whole.indexOf(QStringLiteral("Подробная карта\n")));
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QVERIFY(copied);
        QCOMPARE(copied->text(), expected);
        QVERIFY(copied->text().endsWith(QStringLiteral("29 дней — 9 лет 8 мес. (возраст в главном окне: 1)\n")));

        QTextDocument html;
        html.setHtml(copied->html());
        QCOMPARE(html.metaInformation(QTextDocument::DocumentTitle), d.windowTitle());
        QTextCursor found = html.find(QStringLiteral("Стадия жизни ствола дня (十二长生)"));
        QVERIFY(!found.isNull());
        QTextTable* grid = found.currentTable();
        QVERIFY(grid);
        QCOMPARE(grid->rows(), Table(d)->rowCount() + 1);
        QCOMPARE(grid->columns(), Table(d)->columnCount() + 1);
        for (int r = 0; r < Table(d)->rowCount(); ++r)
            for (int c = 0; c < Table(d)->columnCount(); ++c) {
                const QTextTableCell cell = grid->cellAt(r + 1, c + 1);
                QTextCursor text(&html);
                text.setPosition(cell.firstPosition());
                text.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
                QCOMPARE(text.selectedText().replace(QChar::LineSeparator, u'\n'), Table(d)->item(r, c)->text());
            }
    }

    // "Копировать ячейку" copies the cell the menu was asked for.
    void TheMenuCopiesOneCell() {
        TDetail* opened = OpenedFor({23, 12, 2005, 5, 1});
        QVERIFY(opened);
        TDetail& d = *opened;
        QTableWidget* table = Table(d);
        QApplication::clipboard()->clear();
        test::MenuWatch watch(2);  // two entries down: the second
        QTest::mouseClick(d.windowHandle(), Qt::RightButton, {},
                          table->viewport()->mapTo(&d, table->visualRect(table->model()->index(2, 1)).center()));
        QTRY_VERIFY(watch.seen);
        QTRY_COMPARE(QApplication::clipboard()->text(), table->item(2, 1)->text());
    }

    // F1 opens the help at the detailed chart; the sentence under the luck
    // start links to the section on the two figures.
    void TheHelpOpensAtItsTopics() {
        TDetail* opened = OpenedFor({23, 12, 2005, 5, 1});
        QVERIFY(opened);
        TDetail& d = *opened;
        auto* note = d.findChild<QLabel*>("Label_LuckNote");
        QVERIFY(note->isVisible());
        QVERIFY(note->text().contains(QStringLiteral("по числу месяца")));
        QVERIFY(note->textInteractionFlags() & Qt::LinksAccessibleByKeyboard);
        QTest::keyClick(&d, Qt::Key_F1);
        QCOMPARE(HelpFragment(), TDetail::HelpTopic);
        emit note->linkActivated(QStringLiteral("#") + TDetail::LuckHelpTopic);
        QCOMPARE(HelpFragment(), TDetail::LuckHelpTopic);
        WinHelp(nullptr, QStringLiteral("TAVOLKIN.HLP"), HELP_QUIT, 0);
    }

    // A chart with a name (a card's) is titled by the name, then the birth.
    void TitledByANameWhenGivenOne() {
        QCOMPARE(TDetail::Title({15, 5, 1980, 6, 2}, QStringLiteral("Анна Петрова")),
                 QStringLiteral("Подробная карта — Анна Петрова, 15 мая 1980, 9:00—11:00, женщина"));
        QCOMPARE(TDetail::Title({1, 1, 1924, 1, 1}), QStringLiteral("Подробная карта — 1 января 1924, 0:00—1:00, мужчина"));
    }

    // The corner above the row captions ends in an edge of its own, so the
    // first column's heading does not seem to reach over the row captions.
    void TheCornerIsACellOfItsOwn() {
        TMainForm& f = Form();
        Calculate(f);
        PressCtrlD(f);
        QTableWidget* table = Table(*f.DetailWindow());
        auto* corner = table->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(corner && corner->isVisible());
        QCOMPARE(corner->width(), table->verticalHeader()->width());
        QCOMPARE(table->horizontalHeader()->x(), corner->geometry().right() + 1);
        const QImage look = corner->grab().toImage();
        const int middle = look.height() / 2;
        QVERIFY2(look.pixel(look.width() - 1, middle) != look.pixel(look.width() / 2, middle),
                 "the corner's right edge looks like its inside");
    }

    static QString AccessibleNameOf(QWidget* w) { return test::AccessibleName(w); }

    // The detailed chart of a selection, open and the active window (its
    // keys answer only then); none when it did not become active.
    TDetail* OpenedFor(const Selection& s) {
        TMainForm& f = Form();
        Select(f, s);
        Calculate(f);
        PressCtrlD(f);
        TDetail* d = f.DetailWindow();
        if (!d) return nullptr;
        d->activateWindow();
        return QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }) ? d : nullptr;
    }

    // Where the help viewer stands: the anchor it was opened at.
    static QString HelpFragment() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* viewer = qobject_cast<HelpViewer*>(w); viewer && viewer->isVisible())
                return viewer->Browser()->source().fragment();
        return QStringLiteral("<no viewer>");
    }
};

QTEST_MAIN(DetailWindowTest)
#include "detail_window_test.moc"
