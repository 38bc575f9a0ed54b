// Whole years through the real main window: every day position 1-31 of every
// month, at several hours and both sexes, selected in the lists and calculated
// with Button2Click one after another in one window (as a user would, nothing
// cleared in between). After each calculation every result widget must show
// exactly what the chart core writes for the same inputs: label texts and
// font colours, the pixels of every picture, which widgets are visible, and
// the window's ChartState. An impossible date must leave the window exactly as
// the previous calculation left it, and say so in the error box.
//
// usage: window_sweep_test [sweep:YEAR ...]   (the years are the test's rows)
#include "Unit_Main.h"
#include "application.h"
#include "resource_library.h"
#include "vcl_widgets.h"
#include "window_support.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <map>
#include <optional>

using namespace korvilen;
using namespace korvilen::ui;
using namespace korvilen::resources;

namespace {

bool IsDate(int d, int m, int y) {
    using namespace std::chrono;
    return year_month_day{year{y}, month{unsigned(m)}, day{unsigned(d)}}.ok();
}

}  // namespace

class WindowSweepTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sweep_data();
    void sweep();
};

void WindowSweepTest::initTestCase() {
    Application::SetTitle(QStringLiteral("Корвилен"));
}

void WindowSweepTest::sweep_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<QList<int>>("hours");
    const QList<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Two leap years in full; the years of China's summer time at four hours
    // (run under those time zones by the test's other registrations).
    QTest::newRow("1972") << 1972 << all;
    QTest::newRow("2000") << 2000 << all;
    for (int y = 1986; y <= 1991; ++y) QTest::newRow(qPrintable(QString::number(y))) << y << QList<int>{1, 4, 8, 12};
}

void WindowSweepTest::sweep() {
    QFETCH(int, year);
    QFETCH(QList<int>, hours);

    TMainForm f;
    Application::SetMainWindow(&f);
    const std::array lists{f.findChild<QComboBox*>("ComboBox1"), f.findChild<QComboBox*>("ComboBox2"),
                           f.findChild<QComboBox*>("ComboBox3"), f.findChild<QComboBox*>("ComboBox4"),
                           f.findChild<QComboBox*>("ComboBox5")};
    for (QComboBox* list : lists) QVERIFY(list);
    auto* calculate = f.findChild<QPushButton*>("Button2");
    QVERIFY(calculate);

    int charts = 0, refused = 0;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            for (int hour : hours) {
                for (int sex = 1; sex <= 2; ++sex) {
                    const QByteArray where =
                        QStringLiteral("%1.%2.%3 hour %4 sex %5").arg(day).arg(month).arg(year).arg(hour).arg(sex).toUtf8();
                    lists[0]->setCurrentIndex(day - 1);
                    lists[1]->setCurrentIndex(month - 1);
                    lists[2]->setCurrentIndex(year - 1924);
                    lists[3]->setCurrentIndex(hour - 1);
                    lists[4]->setCurrentIndex(sex - 1);

                    if (!IsDate(day, month, year)) {
                        // Nothing but the lists may change.
                        const auto before = test::LookOf(f);
                        test::MessageBoxWatch answer;
                        calculate->click();
                        QCOMPARE(answer.text, QStringLiteral("Invalid argument to date encode."));
                        QCOMPARE(answer.icon, QMessageBox::Critical);
                        auto after = test::LookOf(f);
                        for (const char* list : {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5"})
                            after[list] = before.at(list);
                        QVERIFY2(after == before, where);
                        ++refused;
                        continue;
                    }

                    calculate->click();
                    test::RecordingView r;
                    ChartState expected;
                    SetInputs(expected, unsigned(day), unsigned(month), unsigned(year), unsigned(hour), sex);
                    LookupYears(expected);
                    RunDisplaySteps(expected, r);
                    ++charts;

                    const ChartState& s = f.State();
                    QVERIFY2(s.BirthDate == expected.BirthDate && s.LunarYear == expected.LunarYear &&
                                 s.SolarYear == expected.SolarYear && s.YearGan == expected.YearGan &&
                                 s.YearZhi == expected.YearZhi && s.HourZhi == expected.HourZhi && s.Sex == expected.Sex,
                             where);

                    for (std::size_t i = 0; i < WrittenWidgetCount; ++i) {
                        const auto id = static_cast<WidgetId>(i);
                        const test::RecordedWidget& w = r.widgets[i];
                        const QByteArray what = where + ' ' + QByteArray(WidgetName(id).data(), qsizetype(WidgetName(id).size()));
                        QWidget* widget = f.Widget(id);
                        QVERIFY2(widget, what);
                        if (IsImage(id)) {
                            QVERIFY2(w.picture, what);
                            QVERIFY2(qobject_cast<VclImage*>(widget)->picture() == test::LibraryPicture(*w.picture), what);
                            continue;
                        }
                        auto* label = qobject_cast<VclLabel*>(widget);
                        QVERIFY2(label && w.text, what);
                        QVERIFY2(label->text() == test::Q(*w.text), what + ": " + label->text().toUtf8() + " / " + w.text->c_str());
                        if (w.colour) QVERIFY2(label->fontColour() == QColor(QRgb(Rgb(*w.colour))), what);
                    }
                    // Every written widget shown, and of the element buttons
                    // only the core's one.
                    for (std::size_t i = 0; i < WidgetCount; ++i) {
                        const bool visible = f.Widget(static_cast<WidgetId>(i))->isVisibleTo(&f);
                        if (i >= WrittenWidgetCount)
                            QVERIFY2(visible == r.widgets[i].shown, where + " element button");
                        else
                            QVERIFY2(visible, where + " hidden result widget");
                    }
                }
            }
        }
    }
    qInfo("%d: %d charts compared, %d impossible dates refused", year, charts, refused);
    QVERIFY(charts > 0 && refused > 0);
}

QTEST_MAIN(WindowSweepTest)
#include "window_sweep_test.moc"
