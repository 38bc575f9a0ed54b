// The detailed chart window as a user reaches it: Ctrl+D on the main window
// after a calculation, filled for a known chart and titled by it, refreshed by
// each new calculation, emptied and out of reach after an impossible date,
// closed with Escape; its table's corner drawn apart from the first heading.
#include "Unit_Main.h"
#include "application.h"
#include "detail_window.h"
#include "window_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHeaderView>
#include <QImage>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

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

const QString StemGods = QStringLiteral("Божество ствола (十神)");
const QString Hidden = QStringLiteral("Скрытые стволы (藏干)");
const QString Stages = QStringLiteral("Стадия жизни ствола дня (十二长生)");
const QString Nayin = QStringLiteral("На Инь (纳音)");

}  // namespace

class DetailWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TMainForm> form_;

    // A shown and active main window, so that its shortcuts answer.
    TMainForm& Form() {
        form_ = std::make_unique<TMainForm>();
        Application::SetMainWindow(form_.get());
        form_->show();
        form_->activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(form_.get());
        return *form_;
    }

private slots:
    void initTestCase() { Application::SetTitle(QStringLiteral("Корвилен")); }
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
        QCOMPARE(Row(*d, StemGods), (QStringList{"Ранящий чиновник (伤官)", "Хозяин дня (日主)",
                                                 "Прямая печать (正印)", "Непрямое богатство (偏财)"}));
        QCOMPARE(Row(*d, Hidden),
                 (QStringList{"戊  Прямая печать (正印)\n乙  Непрямое богатство (偏财)\n癸  Бог еды (食神)",
                              "丙  Прямой чиновник (正官)\n庚  Грабитель богатства (劫财)\n戊  Прямая печать (正印)",
                              "癸  Бог еды (食神)", "辛  Друг (比肩)"}));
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
        QCOMPARE(Row(*d, StemGods)[1], QStringLiteral("Хозяин дня (日主)"));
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
};

QTEST_MAIN(DetailWindowTest)
#include "detail_window_test.moc"
