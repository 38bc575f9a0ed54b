// The page "Годы" of the detailed chart window as a user reaches it: Ctrl+D
// after a calculation, Ctrl+Tab to the page; the known chart of 15 May 1980
// with the luck pillar and the year of a set day marked "сейчас", a span of
// years changed from the keyboard, emptied by an impossible date, Escape. The
// chart's own relations below the first page's table.
//
// KORVILEN_SCREENSHOTS=<folder> saves the page as the test sees it.
#include "Unit_Main.h"
#include "application.h"
#include "detail_window.h"
#include "today.h"
#include "window_support.h"
#include "years_page.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace korvilen;
using namespace korvilen::ui;
using namespace std::chrono;
using test::Select;

namespace {

void Calculate(TMainForm& f) { QTest::mouseClick(f.findChild<QPushButton*>("Button2"), Qt::LeftButton); }

QTableWidget* LuckTable(TDetail& d) { return d.findChild<QTableWidget*>("Table_Luck"); }
QTableWidget* YearsTable(TDetail& d) { return d.findChild<QTableWidget*>("Table_Years"); }
QSpinBox* From(TDetail& d) { return d.findChild<QSpinBox*>("Spin_From"); }
QSpinBox* To(TDetail& d) { return d.findChild<QSpinBox*>("Spin_To"); }

QStringList RowOf(QTableWidget* t, int row) {
    QStringList cells;
    for (int c = 0; c < t->columnCount(); ++c) cells << (t->item(row, c) ? t->item(row, c)->text() : QString());
    return cells;
}

// The rows whose first cell says "сейчас".
QList<int> NowRows(QTableWidget* t) {
    QList<int> rows;
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0) && t->item(r, 0)->text().endsWith(QStringLiteral(" — сейчас"))) rows << r;
    return rows;
}

void Shot(QWidget& w, const char* name) {
    const QByteArray folder = qgetenv("KORVILEN_SCREENSHOTS");
    if (!folder.isEmpty()) w.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name));
}

// Types a year into a spin box as a user would: all of it selected, the
// digits, Return.
void TypeYear(QSpinBox* spin, int year) {
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, QString::number(year));
    QTest::keyClick(spin, Qt::Key_Return);
}

}  // namespace

class YearsPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TMainForm> form_;

    TMainForm& Form() {
        form_ = std::make_unique<TMainForm>();
        Application::SetMainWindow(form_.get());
        form_->show();
        form_->activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(form_.get());
        return *form_;
    }

    // The window of a calculated chart, on the page "Годы", reached by the keyboard.
    TDetail& YearsOf(TMainForm& f, test::Selection birth) {
        Select(f, birth);
        Calculate(f);
        QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);
        TDetail* d = f.DetailWindow();
        d->activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitFor([d] { return QApplication::activeWindow() == d; });
        // From the first page's table, where the window opens, Ctrl+Tab to the next page.
        QTableWidget* pillars = d->findChild<QTableWidget*>("Table");
        Shot(*d, "opened.png");
        pillars->setFocus();
        QTest::keyClick(pillars, Qt::Key_Tab, Qt::ControlModifier);
        return *d;
    }

private slots:
    void initTestCase() { Application::SetTitle(QStringLiteral("Корвилен")); }
    void cleanup() {
        form_.reset();
        SetToday(std::nullopt);
    }

    void KnownChartWithTodayMarked() {
        SetToday(2026y / 3 / 1);
        TMainForm& f = Form();
        TDetail& d = YearsOf(f, {15, 5, 1980, 6, 2});  // 9:00-11:00, a woman
        auto* tabs = d.findChild<QTabWidget*>("Tabs");
        QCOMPARE(tabs->tabText(tabs->currentIndex()).remove(QLatin1Char('&')), QStringLiteral("Годы"));
        QCOMPARE(QApplication::focusWidget(), LuckTable(d));  // the page's first field
        // Ctrl+PgUp back to the first page and Ctrl+PgDown here again.
        QTest::keyClick(LuckTable(d), Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), d.findChild<QTableWidget*>("Table"));
        Shot(d, "pillars_page.png");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 1);
        // Ctrl+Shift+Tab back, Ctrl+Tab here again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(tabs->currentIndex(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 1);
        // Tab goes from field to field, the arrows from cell to cell.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), From(d));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), To(d));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), YearsTable(d));
        Shot(d, "years_page.png");

        // The luck pillars: 10 days back to 5 May, the first from 15 September 1983.
        QTableWidget* luck = LuckTable(d);
        QCOMPARE(luck->rowCount(), 8);
        QCOMPARE(RowOf(luck, 0), (QStringList{"1", "3 года 4 мес.", "15.09.1983—15.09.1993", "庚辰  Гэн-Чэнь",
                                              "Бог еды (食神)",
                                              "Тройственный союз с ветвью года (申辰)\n"
                                              "Тройственный союз с ветвью дня (子辰)\n"
                                              "Тройственный союз с ветвями года и дня (申子辰)"}));
        QCOMPARE(RowOf(luck, 6)[5], QStringLiteral("Столкновение со стволом года (甲庚)"));
        QCOMPARE(NowRows(luck), QList<int>{4});
        QCOMPARE(RowOf(luck, 4).mid(0, 3),
                 (QStringList{"5 — сейчас", "43 года 4 мес.", "15.09.2023—15.09.2033"}));
        QVERIFY(luck->item(4, 3)->font().bold());
        QVERIFY(!luck->item(3, 3)->font().bold());

        // The years: the current one and ten before and after it.
        QCOMPARE(From(d)->value(), 2016);
        QCOMPARE(To(d)->value(), 2036);
        QTableWidget* years = YearsTable(d);
        QCOMPARE(years->rowCount(), 21);
        QCOMPARE(NowRows(years), QList<int>{10});
        QCOMPARE(RowOf(years, 10),
                 (QStringList{"2026 — сейчас", "около 4 февраля", "丙午  Бин-У", "Непрямая печать (偏印)",
                              "丁 Прямая печать (正印)\n己 Грабитель богатства (劫财)", "5",
                              "Соединение со стволом месяца (丙辛)\nСтолкновение с ветвью дня (子午)\n"
                              "Столкновение с ветвью столпа удачи 5 (子午)"}));
        QCOMPARE(RowOf(years, 7)[5], QStringLiteral("4, с 15.09.2023 — 5"));
        QCOMPARE(RowOf(years, 14)[6], QStringLiteral("нет"));  // 2030

        // A screen reader hears "сейчас" in every cell of the row.
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(years);
        QVERIFY(table && table->tableInterface());
        QAccessibleInterface* cell = table->tableInterface()->cellAt(10, 2);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Год 2026, сейчас, Столп: 丙午  Бин-У"));
        QCOMPARE(table->tableInterface()->cellAt(11, 2)->text(QAccessible::Name),
                 QStringLiteral("Год 2027, Столп: 丁未  Дин-Вэй"));

        // The first page: the chart's own relations below its table.
        auto* relations = d.findChild<QLabel*>("Label_Relations");
        QCOMPARE(relations->text(), QStringLiteral("Соединение ветвей года и месяца (巳申)\n"
                                                   "Наказание ветвей года и месяца (巳申)\n"
                                                   "Тройственный союз ветвей года и дня (申子)\n"
                                                   "Соединение ветвей года и часа (巳申)\n"
                                                   "Наказание ветвей года и часа (巳申)"));
        QVERIFY(test::AccessibleName(relations).startsWith(QStringLiteral("Отношения в карте: Соединение ветвей")));
    }

    void ASpanOfYearsChangedFromTheKeyboard() {
        SetToday(2026y / 3 / 1);
        TMainForm& f = Form();
        TDetail& d = YearsOf(f, {15, 5, 1980, 6, 2});
        QTableWidget* years = YearsTable(d);
        // The first year past the last: the last follows it.
        TypeYear(From(d), 2040);
        QCOMPARE(To(d)->value(), 2040);
        QCOMPARE(years->rowCount(), 1);
        QCOMPARE(RowOf(years, 0)[0], QStringLiteral("2040"));
        TypeYear(From(d), 2023);
        QCOMPARE(years->rowCount(), 18);
        // The last before the first: the first follows it.
        TypeYear(To(d), 2020);
        QCOMPARE(From(d)->value(), 2020);
        QCOMPARE(years->rowCount(), 1);
        QCOMPARE(RowOf(years, 0).mid(0, 3), (QStringList{"2020", "около 4 февраля", "庚子  Гэн-Цзы"}));
        // Arrow keys step the span by a year, PgUp and PgDown by ten; years of
        // the program's table begin on their own day.
        From(d)->setFocus();
        QTest::keyClick(From(d), Qt::Key_Down);
        QCOMPARE(From(d)->value(), 2019);
        for (int i = 0; i < 4; ++i) QTest::keyClick(From(d), Qt::Key_PageDown);
        QTest::keyClick(From(d), Qt::Key_Up);
        QCOMPARE(From(d)->value(), 1980);
        QCOMPARE(years->rowCount(), 41);
        QCOMPARE(RowOf(years, 0).mid(0, 2), (QStringList{"1980", "5 февраля"}));
        // The span stays the user's with the next calculation.
        Select(f, {23, 12, 2005, 5, 1});
        Calculate(f);
        QCOMPARE(From(d)->value(), 1980);
        QCOMPARE(To(d)->value(), 2020);
        QCOMPARE(RowOf(LuckTable(d), 0)[2], QStringLiteral("23.04.2011—23.04.2021"));
    }

    void TheCurrentYearIsTheOneBegunByTheStartOfSpring() {
        // 20 January 2026 still lies in the year that began on 4 February 2025.
        SetToday(2026y / 1 / 20);
        TMainForm& f = Form();
        TDetail& d = YearsOf(f, {15, 5, 1980, 6, 2});
        QCOMPARE(From(d)->value(), 2015);
        QCOMPARE(RowOf(YearsTable(d), NowRows(YearsTable(d)).value(0, -1))[0], QStringLiteral("2025 — сейчас"));
        QCOMPARE(NowRows(LuckTable(d)), QList<int>{4});
    }

    void NoLuckPillarMarkedBeforeTheFirstBegins() {
        SetToday(1983y / 9 / 14);
        TMainForm& f = Form();
        TDetail& d = YearsOf(f, {15, 5, 1980, 6, 2});
        QVERIFY(NowRows(LuckTable(d)).isEmpty());
        QCOMPARE(From(d)->value(), 1973);
        QCOMPARE(RowOf(YearsTable(d), NowRows(YearsTable(d)).value(0, -1)).mid(0, 2),
                 (QStringList{"1983 — сейчас", "4 февраля"}));
    }

    void AnImpossibleDateEmptiesThePageAndEscapeClosesIt() {
        TMainForm& f = Form();
        TDetail& d = YearsOf(f, {15, 5, 1980, 6, 2});
        Select(f, {31, 4, 1990, 1, 1});
        {
            test::MessageBoxWatch watch;
            Calculate(f);
            QVERIFY(watch.seen);
        }
        QCOMPARE(LuckTable(d)->rowCount(), 0);
        QCOMPARE(YearsTable(d)->rowCount(), 0);
        QVERIFY(!From(d)->isEnabled());
        QCOMPARE(d.findChild<QLabel*>("Label_Relations")->text(), QString());

        Select(f, {15, 5, 1980, 6, 2});
        Calculate(f);
        QCOMPARE(LuckTable(d)->rowCount(), 8);
        QVERIFY(From(d)->isEnabled());
        d.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&d);
        YearsTable(d)->setFocus();
        QTest::keyClick(YearsTable(d), Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    }
};

QTEST_MAIN(YearsPageTest)
#include "years_page_test.moc"
