// The dialog "Время и место рождения" as a user reaches it: Ctrl+T on the
// main window, before any calculation too; a place typed in full or chosen
// from the suggestions; "Применить" sets the main window's lists to the
// result and calculates; a skipped clock time shows its error; Escape
// closes; names and relations for a screen reader.
#include "Unit_Main.h"
#include "main_form_support.h"
#include "application.h"
#include "birth_time_dialog.h"
#include "chart_export.h"
#include "places/places.h"
#include "window_support.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include <cmath>

using namespace korvilen;
using namespace korvilen::ui;
using test::Select;

namespace {

QLineEdit* PlaceField(TBirthTime& d) { return d.findChild<QLineEdit*>("Edit_Place"); }
QLineEdit* ZoneField(TBirthTime& d) { return d.findChild<QLineEdit*>("Edit_Zone"); }
QDoubleSpinBox* LongitudeField(TBirthTime& d) { return d.findChild<QDoubleSpinBox*>("Edit_Longitude"); }
QPushButton* ApplyButton(TBirthTime& d) { return d.findChild<QPushButton*>("Button_Apply"); }
QString Steps(TBirthTime& d) { return d.findChild<QPlainTextEdit*>("Text_Steps")->toPlainText(); }

// Types text as keystrokes, Cyrillic too (QTest::keyClicks takes Latin letters only).
void Type(QWidget* w, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QStringList ListTexts(TMainForm& f) {
    QStringList texts;
    for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5"})
        texts << f.findChild<QComboBox*>(name)->currentText();
    return texts;
}

// A birth entered in the fields by hand: 15 May 1980, 23:30 at Shanghai's
// zone meridian, true solar 23:33 and so 16 May, 0:00—1:00.
void EnterLateShanghaiBirth(TBirthTime& d) {
    d.findChild<QDateEdit*>("Edit_Date")->setDate(QDate(1980, 5, 15));
    d.findChild<QTimeEdit*>("Edit_Clock")->setTime(QTime(23, 30));
    LongitudeField(d)->setValue(120.0);
    ZoneField(d)->setText(QStringLiteral("Asia/Shanghai"));
}

}  // namespace

class BirthTimeDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TMainForm> form_;

    TMainForm& Form() {
        form_ = test::ShownMainForm();
        return *form_;
    }

    // Ctrl+T on the main window: the dialog, shown and active.
    TBirthTime& Open(TMainForm& f) {
        f.activateWindow();
        [[maybe_unused]] const bool mainActive = QTest::qWaitForWindowActive(&f);
        QTest::keyClick(&f, Qt::Key_T, Qt::ControlModifier);
        TBirthTime* d = f.BirthTimeDialog();
        // The offscreen platform leaves the focus with the window the keys
        // went to; the keys of a test go to the focused window.
        d->activateWindow();
        [[maybe_unused]] const bool focused =
            QTest::qWaitFor([d] { return QGuiApplication::focusWindow() == d->windowHandle(); }, 2000);
        return *d;
    }

private slots:
    void initTestCase() { Application::SetTitle(QStringLiteral("Корвилен")); }
    void cleanup() { form_.reset(); }

    void OpenedByCtrlTBeforeAnyCalculationWithTheListsDate() {
        TMainForm& f = Form();
        QAction* action = f.BirthTimeAction();
        QCOMPARE(action->text(), QStringLiteral("Время и место рождения…"));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        QVERIFY(action->isEnabled());
        QVERIFY(f.ContextMenuActions().contains(action));
        QVERIFY(!f.ChartOnScreen());
        Select(f, {15, 5, 1980, 1, 2});
        TBirthTime& d = Open(f);
        QVERIFY(d.isVisible());
        QVERIFY(d.isModal());
        QCOMPARE(d.windowTitle(), QStringLiteral("Время и место рождения"));
        QCOMPARE(d.findChild<QDateEdit*>("Edit_Date")->date(), QDate(1980, 5, 15));
        // Nothing to convert yet: the steps box says what is missing, Apply waits.
        QVERIFY(!ApplyButton(d)->isEnabled());
        QVERIFY(Steps(d).contains(QStringLiteral("Выберите место")));
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QVERIFY(!f.ChartOnScreen());
    }

    void PlaceTypedOrChosen_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("downs");  // suggestions gone down before Return; 0: Return in the field
        QTest::addColumn<QString>("place");
        QTest::newRow("typed in full") << QStringLiteral("Самара") << 0 << QStringLiteral("Самара");
        QTest::newRow("typed in Latin") << QStringLiteral("samara") << 0 << QStringLiteral("Самара");
        QTest::newRow("chosen from the suggestions") << QStringLiteral("Новосиб") << 1 << QStringLiteral("Новосибирск");
        QTest::newRow("typed with its region") << QStringLiteral("Благовещенск, Башк") << 0
                                               << QStringLiteral("Благовещенск, Респ. Башкортостан");
    }

    void PlaceTypedOrChosen() {
        QFETCH(QString, typed);
        QFETCH(int, downs);
        QFETCH(QString, place);
        TMainForm& f = Form();
        TBirthTime& d = Open(f);
        QLineEdit* field = PlaceField(d);
        field->setFocus();
        Type(field, typed);
        if (downs > 0) {
            QAbstractItemView* popup = field->completer()->popup();
            QTRY_VERIFY(popup->isVisible());
            for (int i = 0; i < downs; ++i) QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
            QVERIFY(d.isVisible());  // Return chose the place; it did not apply
            // The field shows the name alone once the completer is done.
            QTRY_VERIFY(!d.Entry().zone.empty() && !field->text().contains(QStringLiteral(" — ")));
        } else {
            field->completer()->popup()->hide();
            // Leaving the field settles the name, as Return would before applying.
            QTest::keyClick(field, Qt::Key_Tab);
        }
        const std::vector<const places::Place*> named = places::PlacesNamed(place.toStdString());
        QCOMPARE(named.size(), std::size_t{1});
        const birth_time::BirthTimeEntry e = d.Entry();
        QCOMPARE(QString::fromStdString(e.zone), QString::fromUtf8(named.front()->zone.data(), qsizetype(named.front()->zone.size())));
        QCOMPARE(e.longitude, LongitudeField(d)->value());
        QVERIFY(std::abs(e.longitude - named.front()->longitude) < 0.0001);
        QVERIFY(QString::fromStdString(e.place).startsWith(place));
        // The field keeps the name; the coordinates and zone are shown below it.
        QCOMPARE(field->text(), QString::fromStdString(e.place));
        QVERIFY(e.latitude.has_value());
        QVERIFY(Steps(d).contains(QStringLiteral("Место: ") + QString::fromStdString(e.place)));
        QVERIFY(ApplyButton(d)->isEnabled());

        // A longitude of one's own: the entry no longer names the place.
        LongitudeField(d)->setValue(e.longitude + 1);
        QVERIFY(d.Entry().place.empty());
        QVERIFY(!d.Entry().latitude);
    }

    void AnAmbiguousNameAsksForARegion() {
        TMainForm& f = Form();
        TBirthTime& d = Open(f);
        QLineEdit* field = PlaceField(d);
        field->setFocus();
        Type(field, QStringLiteral("Благовещенск"));
        field->completer()->popup()->hide();
        QTest::keyClick(field, Qt::Key_Tab);
        const QString said = d.findChild<QLabel*>("Label_PlaceFound")->text();
        QVERIFY2(said.contains(QStringLiteral("Амурская обл.")) && said.contains(QStringLiteral("Башкортостан")),
                 qPrintable(said));
        QVERIFY(d.Entry().zone.empty());
    }

    void ApplyFillsTheListsAndCalculates() {
        TMainForm& f = Form();
        Select(f, {1, 1, 1990, 6, 2});  // a woman; the dialog leaves the sex list alone
        TBirthTime& d = Open(f);
        EnterLateShanghaiBirth(d);
        QVERIFY(d.Result());
        QCOMPARE(d.Result()->date, std::chrono::year{1980} / 5 / 16);
        QVERIFY(Steps(d).contains(QStringLiteral("Для карты: 16 мая 1980, 0:00—1:00")));
        QVERIFY(Steps(d).contains(QStringLiteral("день остаётся прежним — 15 мая 1980, 戊子")));
        QTest::mouseClick(ApplyButton(d), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(ListTexts(f), (QStringList{"16", "мая", "1980", "0:00—1:00", "Ж"}));
        QCOMPARE(f.ChartOnScreen(), (std::optional<ChartInput>{ChartInput{16, 5, 1980, 1, 2}}));

        // Exactly what "Произвести расчет" shows for those lists.
        const test::WindowLook fromDialog = test::LookOf(f);
        TMainForm other;
        Select(other, {16, 5, 1980, 1, 2});
        QTest::mouseClick(other.findChild<QPushButton*>("Button2"), Qt::LeftButton);
        const test::WindowLook fromLists = test::LookOf(other);
        // (The dialog itself is one more child of the first window.)
        for (const auto& [name, look] : fromLists)
            QVERIFY2(fromDialog.contains(name) && look == fromDialog.at(name), qPrintable(name));

        // The chart knows where it came from; its copied text begins with the steps.
        QVERIFY(f.BirthTimeOnScreen());
        QCOMPARE(f.BirthTimeOnScreen()->entry, d.Entry());
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(&f, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        QVERIFY(copied.startsWith(QStringLiteral("Дата и время по часам: 15 мая 1980, 23:30\n")));
        QVERIFY(copied.endsWith(ChartText(ChartInput{16, 5, 1980, 1, 2})));

        // Opened again, it keeps the birth's own date, not the chart's next day.
        TBirthTime& again = Open(f);
        QCOMPARE(&again, &d);
        QCOMPARE(again.findChild<QDateEdit*>("Edit_Date")->date(), QDate(1980, 5, 15));
        QCOMPARE(again.findChild<QTimeEdit*>("Edit_Clock")->time(), QTime(23, 30));
        QTest::keyClick(&again, Qt::Key_Escape);

        // A calculation from the lists alone is no longer the dialog's.
        Select(f, {3, 5, 1980, 7, 2});
        QTest::mouseClick(f.findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QVERIFY(!f.BirthTimeOnScreen());
        QCOMPARE(Open(f).findChild<QDateEdit*>("Edit_Date")->date(), QDate(1980, 5, 3));
    }

    void ReturnInAFieldApplies() {
        TMainForm& f = Form();
        TBirthTime& d = Open(f);
        EnterLateShanghaiBirth(d);
        d.findChild<QTimeEdit*>("Edit_Clock")->setFocus();
        QTest::keyClick(d.findChild<QTimeEdit*>("Edit_Clock"), Qt::Key_Return);
        QVERIFY(!d.isVisible());
        QCOMPARE(f.ChartOnScreen(), (std::optional<ChartInput>{ChartInput{16, 5, 1980, 1, 1}}));
    }

    void ASkippedClockTimeShowsItsError() {
        TMainForm& f = Form();
        TBirthTime& d = Open(f);
        birth_time::BirthTimeEntry e;
        e.date = std::chrono::year{1981} / 4 / 1;
        e.clock = std::chrono::minutes{30};
        e.zone = "Europe/Moscow";
        e.longitude = 37.62;
        d.SetEntry(e);
        QVERIFY(!d.Result());
        QVERIFY(!ApplyButton(d)->isEnabled());
        QVERIFY2(Steps(d).contains(QStringLiteral("не наступало: в 0:00 часы перевели на 1 ч вперёд")),
                 qPrintable(Steps(d)));
        QCOMPARE(Steps(d), d.ErrorText());
        // Return does nothing then: no chart, the dialog stays.
        QTest::keyClick(d.findChild<QTimeEdit*>("Edit_Clock"), Qt::Key_Return);
        QVERIFY(d.isVisible());
        QVERIFY(!f.ChartOnScreen());
        // An hour later the clock time exists.
        d.findChild<QTimeEdit*>("Edit_Clock")->setTime(QTime(1, 30));
        QVERIFY(d.Result());
        QVERIFY(ApplyButton(d)->isEnabled());
        QCOMPARE(QString::fromStdString(d.Result()->abbreviation), QStringLiteral("MSD"));
    }

    void TheLaterReadingOfARepeatedClockTime() {
        TMainForm& f = Form();
        TBirthTime& d = Open(f);
        birth_time::BirthTimeEntry e;
        e.date = std::chrono::year{1981} / 9 / 30;
        e.clock = std::chrono::hours{23} + std::chrono::minutes{30};
        e.zone = "Europe/Moscow";
        e.longitude = 37.62;
        d.SetEntry(e);
        QVERIFY(Steps(d).contains(QStringLiteral("Взято первое прохождение")));
        d.findChild<QCheckBox*>("Check_Later")->click();
        QVERIFY(d.Entry().later);
        QCOMPARE(QString::fromStdString(d.Result()->abbreviation), QStringLiteral("MSK"));
        QVERIFY(Steps(d).contains(QStringLiteral("Взято второе прохождение")));
    }

    void NamesForAScreenReaderAndTheKeyboardOrder() {
        TMainForm& f = Form();
        TBirthTime& d = Open(f);
        EnterLateShanghaiBirth(d);  // so that "Применить" takes the focus too
        const QStringList fields = {"Edit_Date", "Edit_Clock", "Edit_Place", "Edit_Longitude", "Edit_Zone",
                                    "Check_Later", "Text_Steps", "Button_Apply", "Button_Close"};
        // Tab goes through them in this order, from the first (through the
        // date's and the time's parts first, as in every Qt date field).
        d.findChild<QWidget*>("Edit_Date")->setFocus();
        for (const QString& name : fields) {
            QWidget* w = d.findChild<QWidget*>(name);
            QVERIFY2(w, qPrintable(name));
            QVERIFY2(!test::AccessibleName(w).isEmpty(), qPrintable(name));
            const auto inside = [w](QWidget* focus) { return focus && (focus == w || w->isAncestorOf(focus)); };
            QVERIFY2(inside(QApplication::focusWidget()), qPrintable(name + QStringLiteral(" has no focus")));
            for (int part = 0; part < 3 && inside(QApplication::focusWidget()); ++part)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Each field is labelled by its caption, which a screen reader follows.
        for (const auto& [label, field] : {std::pair{"Label_Date", "Edit_Date"}, {"Label_Clock", "Edit_Clock"},
                                          {"Label_Place", "Edit_Place"}, {"Label_Longitude", "Edit_Longitude"},
                                          {"Label_Zone", "Edit_Zone"}, {"Label_Steps", "Text_Steps"}}) {
            QCOMPARE(d.findChild<QLabel*>(label)->buddy(), d.findChild<QWidget*>(field));
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(d.findChild<QWidget*>(field));
            bool labelled = false;
            for (const auto& [other, relation] : iface->relations(QAccessible::Label))
                labelled = labelled || other->object() == d.findChild<QLabel*>(label);
            QVERIFY2(labelled, label);
        }
        QVERIFY(!ApplyButton(d)->accessibleDescription().isEmpty());
    }
};

QTEST_MAIN(BirthTimeDialogTest)
#include "birth_time_dialog_test.moc"
