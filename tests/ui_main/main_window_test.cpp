// The main window driven as a user drives it, compared with what the chart
// core computes for the same selections.
#include "Unit_Element.h"
#include "Unit_Main.h"
#include "accessible_chart.h"
#include "application.h"
#include "form_geometry.h"
#include "resource_library.h"
#include "qirv_format.h"
#include "vcl_widgets.h"
#include "loader_support.h"
#include "window_support.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QtEndian>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <map>
#include <optional>
#include <set>

using namespace korvilen;
using namespace korvilen::resources;
using namespace korvilen::ui;

namespace {

using test::AccessibleName;
using test::Expected;
using test::MessageBoxWatch;
using test::Q;
using test::Select;
using test::Selection;
using Texts = QMap<QString, QString>;

// Looks a push button up by its object name. The result is null when the form has no such child,
// so every caller that dereferences it relies on the name being on the form.
QPushButton* Button(const TMainForm& f, const char* name) { return f.findChild<QPushButton*>(name); }

// Presses the calculate button with a real mouse click, so it goes through the same event path as
// a user's click. The tests read results right after this returns, so they rely on the whole
// calculation running inside the click.
void Calculate(TMainForm& f) { QTest::mouseClick(Button(f, "Button2"), Qt::LeftButton); }

// The five element buttons. The tests expect them all to share one rectangle, with at most one of
// them visible after a calculation.
constexpr std::array ElementButtonNames = {"Button_Fire", "Button_Earth", "Button_Metal", "Button_Water",
                                           "Button_Wood"};

// Pictures are compared as QImage, so the window's picture must match the library picture of that
// name pixel for pixel.
QImage Picture(const std::string& name) { return test::LibraryPicture(name); }

// Qirv.dll without one picture.
QByteArray LibraryWithout(const QString& picture) {
    // The library is rebuilt rather than patched. Every entry but the named one is copied out, and
    // qirv::Write lays out a new file, so the remaining offsets stay consistent.
    const QByteArray bytes = test::RealLibrary();
    // Reads a little-endian 32-bit word at a byte offset. Nothing is bounds-checked, so each
    // offset read below must lie inside the real library.
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    // The entry table: 32 bytes an entry from offset 24.
    std::vector<qirv::Entry> entries;
    // The word at offset 16 gives the number of entries to walk.
    for (quint32 i = 0; i < u32(16); ++i) {
        const qsizetype e = 24 + 32 * qsizetype(i);
        const auto kind = static_cast<qirv::Entry::Kind>(bytes[e]);
        // The name starts 16 bytes into the entry, and its length is the entry's second byte. The
        // cast through quint8 keeps a length above 127 from turning negative.
        const std::string name(bytes.constData() + e + 16, std::size_t(quint8(bytes[e + 1])));
        // The match is exact and case-sensitive. If no entry has that name, the rebuilt library
        // holds every picture.
        if (name == picture.toStdString())
            continue;
        // The words at +8 and +12 are used as the offset and size of the entry's data, and mid
        // copies those bytes into the new entry. The word at +4 is carried over unchanged as an
        // int.
        entries.push_back({kind, name, int(u32(e + 4)), bytes.mid(u32(e + 8), u32(e + 12))});
    }
    return qirv::Write(entries);
}

// The laid-out rectangle of every widget, read from the form.
std::map<QString, QRect> DesignedGeometry() {
    // The rectangles come from the form file named by KORVILEN_MAIN_UI, not from the live widgets,
    // so they show the layout before any text changes sizes.
    std::map<QString, QRect> rects = test::FormGeometry(QStringLiteral(KORVILEN_MAIN_UI));
    // The form's own entry is dropped, so the map holds only its children; longestTextsFit expects
    // 107 of them, one per direct child.
    rects.erase(QStringLiteral("MainForm"));
    return rects;
}

// A fixed spread of 84 selections, built once on first use: 28 years (1924 to 2007 in steps of 3),
// each with months 1, 6 and 11. The day is (year*7+month)%28+1, so it stays in 1..28 and exists in
// every month. Example: 1924, January gives 13469%28 = 1, so the selection is {2, 1, 1924, 1, 1},
// with hour 1 and sex 1 because 1924 is even.
const std::vector<Selection>& SampleDates() {
    static const std::vector<Selection> dates = [] {
        std::vector<Selection> v;
        int hour = 1;
        for (int year = 1924; year <= 2007; year += 3) {
            for (int month = 1; month <= 12; month += 5) {
                v.push_back({1 + (year * 7 + month) % 28, month, year, hour, 1 + year % 2});
                // The hour runs 1..12 and wraps from 12 back to 1, so successive selections cover
                // every hour.
                hour = hour % 12 + 1;
            }
        }
        return v;
    }();
    return dates;
}

}  // namespace

// Both types must be registered as meta types to serve as QTest data columns.
Q_DECLARE_METATYPE(Selection)
Q_DECLARE_METATYPE(korvilen::WidgetId)

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls initTestCase once, before any test. Each slot ending in _data supplies rows to
    // the slot of the same name without that suffix.
    void initTestCase();
    void startState();
    void listContents();
    void keyboardOrder();
    void calculation_data();
    void calculation();
    void impossibleDate_data();
    void impossibleDate();
    void missingPicture_data();
    void missingPicture();
    void withoutLibrary();
    void manyCalculations();
    void oneRepaint();
    void longestTextsFit();
    void labelsFitTheirCaption();
    void handlers();
    void elementButtons();
};

// The title is set once so that both window titles and message box titles can be compared with it.
void MainWindowTest::initTestCase() { Application::SetTitle(QStringLiteral("Корвилен")); }

// Checks the form as constructed, before any calculation or showing.
void MainWindowTest::startState() {
    TMainForm f;
    QCOMPARE(f.objectName(), QStringLiteral("MainForm"));
    QCOMPARE(f.windowTitle(), QStringLiteral("Корвилен"));
    QCOMPARE(f.size(), QSize(640, 453));
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(f.minimumSize(), f.maximumSize());
    QVERIFY(f.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(f.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(QFontInfo(f.font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(f.font()).pixelSize(), 11);

    const auto children = f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The form has 107 direct children. Only the 29 names listed below are visible at the start.
    QCOMPARE(children.size(), 107);
    QStringList visible;
    for (QWidget* w : children) {
        // isVisibleTo tells whether the widget would show once the form does, so this works
        // without showing the window.
        if (w->isVisibleTo(&f))
            visible << w->objectName();
    }
    visible.sort();
    // Both lists are sorted before comparing, so the order in which the children were created does
    // not matter.
    QStringList expected = {"Label1", "ComboBox1", "ComboBox2", "ComboBox3", "Label2", "ComboBox4",
                            "Label3", "ComboBox5", "Button2", "Bevel2", "Label4", "Bevel8", "Label5",
                            "Bevel9", "StaticText9", "StaticText10", "Bevel3", "StaticText3", "Bevel1",
                            "StaticText4", "Bevel5", "StaticText11", "Image_Mgan", "Image_Mzhi", "Bevel4",
                            "StaticText8", "Button4", "Button3", "Button1"};
    expected.sort();
    QCOMPARE(visible, expected);

    // Each written widget is found by its name, none of them shown yet but
    // the two month pictures, which are empty.
    for (std::size_t i = 0; i < WidgetCount; ++i) {
        const auto id = static_cast<WidgetId>(i);
        // Widget maps each id to its child. A null result fails with the widget's name as the
        // message.
        QWidget* w = f.Widget(id);
        QVERIFY2(w, WidgetName(id).data());
        QCOMPARE(w->objectName().toStdString(), std::string(WidgetName(id)));
        if (IsImage(id))
            QVERIFY(qobject_cast<VclImage*>(w)->picture().isNull());
    }

    // Captions that the chart never rewrites keep their font and colour.
    auto label = [&](const char* name) { return f.findChild<VclLabel*>(name); };
    QCOMPARE(label("Label4")->fontColour(), QColor(0x00, 0x80, 0x00));
    QVERIFY(label("Label4")->font().bold());
    QCOMPARE(label("Label5")->fontColour(), QColor(0x80, 0x00, 0x80));
    QCOMPARE(label("StaticText3")->fontColour(), QColor(0x00, 0x80, 0x80));
    QCOMPARE(label("StaticText3")->text(), QStringLiteral(" ЧАС: "));
    QCOMPARE(label("StaticText3")->geometry(), QRect(124, 120, 42, 17));
    QCOMPARE(label("Label9")->fontColour(), QColor(0x00, 0x00, 0x80));
    QCOMPARE(label("Label_HourGan")->fontColour(), QColor(0x00, 0x00, 0xFF));
    QVERIFY(label("Label_HourGan")->alignRight());
    QVERIFY(label("Label11")->font().bold());
    QVERIFY(!label("Label_Gua")->font().bold());
    QCOMPARE(Button(f, "Button2")->text(), QStringLiteral("Произвести расчет"));
    for (const char* name : ElementButtonNames) {
        QCOMPARE(Button(f, name)->geometry(), QRect(534, 196, 100, 25));
        QCOMPARE(Button(f, name)->text(), QStringLiteral("Стихия"));
    }
}

void MainWindowTest::listContents() {
    TMainForm f;
    auto entries = [&](const char* name) {
        auto* list = f.findChild<QComboBox*>(name);
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    };
    // The day list always runs 1..31, whatever the month, so the lists allow impossible dates;
    // impossibleDate covers what happens then.
    QStringList days, years;
    for (int d = 1; d <= 31; ++d)
        days << QString::number(d);
    for (int y = 1924; y <= 2007; ++y)
        years << QString::number(y);
    QCOMPARE(entries("ComboBox1"), days);
    QCOMPARE(entries("ComboBox2"), QStringList({"января", "февраля", "марта", "апреля", "мая", "июня", "июля",
                                                "августа", "сентября", "октября", "ноября", "декабря"}));
    QCOMPARE(entries("ComboBox3"), years);
    QCOMPARE(entries("ComboBox4"),
             QStringList({"0:00—1:00", "1:00—3:00", "3:00—5:00", "5:00—7:00", "7:00—9:00", "9:00—11:00",
                          "11:00—13:00", "13:00—15:00", "15:00—17:00", "17:00—19:00", "19:00—21:00",
                          "21:00—23:00"}));
    QCOMPARE(entries("ComboBox5"), QStringList({"М", "Ж"}));

    QStringList current;
    for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5"}) {
        auto* list = f.findChild<QComboBox*>(name);
        // The lists are not editable, so the only values a user can choose are the entries checked
        // above.
        QVERIFY2(!list->isEditable(), name);
        current << list->currentText();
    }
    QCOMPARE(current, QStringList({"1", "января", "1924", "0:00—1:00", "М"}));
}

void MainWindowTest::keyboardOrder() {
    TMainForm f;
    // The window must be shown and active before Tab moves keyboard focus between its widgets.
    Application::SetMainWindow(&f);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    Calculate(f);  // brings the one element button into the order
    const test::RecordingView r = Expected({1, 1, 1924, 1, 1});
    QString elementButton;
    // Which element button is visible depends on the chart, so its name is found at run time
    // instead of being fixed in the expected order.
    for (const char* name : ElementButtonNames) {
        if (Button(f, name)->isVisible())
            elementButton = QString::fromLatin1(name);
    }
    QVERIFY(!elementButton.isEmpty());

    f.findChild<QWidget*>("ComboBox1")->setFocus();
    QStringList order{QApplication::focusWidget()->objectName()};
    // Ten Tab presses from ComboBox1 yield eleven names, ending back at ComboBox1. This proves the
    // order wraps round, and that hidden element buttons are skipped.
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, QStringList({"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "Button1", "Button2",
                                 "ComboBox5", elementButton, "Button3", "Button4", "ComboBox1"}));
}

// Each row pairs a selection with label texts checked literally, in addition to the comparison
// with the chart core.
void MainWindowTest::calculation_data() {
    QTest::addColumn<Selection>("selection");
    // Texts the chart must show, besides matching the core's writes.
    QTest::addColumn<Texts>("known");

    QTest::newRow("start selections") << Selection{1, 1, 1924, 1, 1}
        << Texts{{"Label_YLunarAnimal", "Год Черной (Вода) Свиньи (16.02.1923—4.02.1924)"},
                                  {"Label_YSolarGan", "Гуй (10) - ИВ"},
                                  {"Label_Mgan", "Цзя (1) - ЯД"},
                                  {"Label_DayGan", "Цзи (6) - ИЗ"},
                                  {"Label_DayZhi", "Мао (4) - ИД"},
                                  {"Label_HourGan", "Цзя (1) - ЯД"}};
    QTest::newRow("first day of a solar year") << Selection{5, 2, 1924, 1, 1}
        << Texts{{"Label_YSolarAnimal", "Год Зеленой (Дерево) Крысы (5.02.1924—3.02.1925)"},
                                  {"Label_Mgan", "Бин (3) - ЯО"}};
    // An empty map: this row is checked only against the core's record.
    QTest::newRow("leap day 1924, evening") << Selection{29, 2, 1924, 12, 2} << Texts{};
    QTest::newRow("metal year in white") << Selection{1, 2, 1930, 7, 1}
        << Texts{{"Label_YLunarAnimal", "Год Белой (Металл) Лошади (30.01.1930—16.02.1931)"}};
    QTest::newRow("man, solar 1927") << Selection{5, 2, 1927, 3, 1}
        << Texts{{"Label_Gua", "1 (Вода)"}, {"Label_Bagua", "Кань (Вода)"}};
    QTest::newRow("woman, solar 2000") << Selection{1, 3, 2000, 6, 2}
        << Texts{{"Label_Gua", "6 (Металл)"}, {"Label_Bagua", "Цянь (Небо)"}};
    QTest::newRow("year of the hare") << Selection{4, 2, 1999, 9, 1}
        << Texts{{"Label_YSolarAnimal", "Год Желтого (Земля) Зайца (4.02.1999—3.02.2000)"}};
    QTest::newRow("last day") << Selection{31, 12, 2007, 12, 2}
        << Texts{{"Label_YLunarAnimal", "Год Красной (Огонь) Свиньи (18.02.2007—6.02.2008)"},
                                  {"Label_YSolarGan", "Дин (4) - ИО"},
                                  {"Label_Mgan", "Жэнь (9) - ЯВ"}};
    // Day stem 10 on 5 January 1924: the hour stem shown for this selection is also Гуй (10).
    QTest::newRow("hour stem after day stem 10") << Selection{5, 1, 1924, 2, 1}
        << Texts{{"Label_DayGan", "Гуй (10) - ИВ"}, {"Label_HourGan", "Гуй (10) - ИВ"}};
}

void MainWindowTest::calculation() {
    QFETCH(Selection, selection);
    QFETCH(Texts, known);

    TMainForm f;
    Application::SetMainWindow(&f);
    Select(f, selection);
    Calculate(f);
    // The core is run on the same selection, and its record of writes is what the window must
    // match widget by widget.
    const test::RecordingView r = Expected(selection);

    // Ids below WrittenWidgetCount are the widgets a calculation writes. Each one must end up
    // visible, with the core's picture or text.
    for (std::size_t i = 0; i < WrittenWidgetCount; ++i) {
        const auto id = static_cast<WidgetId>(i);
        const test::RecordedWidget& w = r.widgets[i];
        // WidgetName yields a view that need not end in a null byte, so the failure message is
        // built from its data and size.
        const QByteArray name(WidgetName(id).data(), static_cast<qsizetype>(WidgetName(id).size()));
        QVERIFY2(f.Widget(id)->isVisibleTo(&f), name);
        if (IsImage(id)) {
            auto* image = qobject_cast<VclImage*>(f.Widget(id));
            QVERIFY2(w.picture, name);
            QVERIFY2(image->picture() == Picture(*w.picture), name);
            // Pictures must carry a non-empty accessible name as well as the right image.
            QVERIFY2(!AccessibleName(image).isEmpty(), name);
            continue;
        }
        auto* label = qobject_cast<VclLabel*>(f.Widget(id));
        QVERIFY2(w.text, name);
        QCOMPARE(label->text(), Q(*w.text));
        // A stem or branch is spoken in words, any other text as it is.
        const QString spoken = SpokenLabel(*w.text);
        QCOMPARE(AccessibleName(label), spoken.isEmpty() ? Q(*w.text) : spoken);
        // The font colour is checked only where the core recorded one for that label.
        if (w.colour)
            QCOMPARE(label->fontColour(), QColor(QRgb(Rgb(*w.colour))));
    }
    // The fixed texts of the row are checked after the core comparison. Each key must name an
    // existing label, or findChild returns null.
    for (auto it = known.cbegin(); it != known.cend(); ++it)
        QCOMPARE(f.findChild<VclLabel*>(it.key())->text(), it.value());

    // 73 widgets shown, and of the element buttons just the one the core chose.
    int visible = 0;
    for (QWidget* w : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        visible += w->isVisibleTo(&f) ? 1 : 0;
    // Every direct child but four is visible after a calculation. The loop below checks the ids
    // from WrittenWidgetCount to WidgetCount against the core's shown flag.
    QCOMPARE(visible, 107 - 4);
    for (std::size_t i = WrittenWidgetCount; i < WidgetCount; ++i) {
        const auto id = static_cast<WidgetId>(i);
        QCOMPARE(f.Widget(id)->isVisibleTo(&f), r.widgets[i].shown);
    }

    // The state keeps the raw selections, so each field must equal the value that was chosen.
    const ChartState& s = f.State();
    QCOMPARE(int(s.BirthDay), selection.day);
    QCOMPARE(int(s.BirthMonth), selection.month);
    QCOMPARE(int(s.BirthYear), selection.year);
    QCOMPARE(int(s.HourZhi), selection.hour);
    QCOMPARE(s.Sex, selection.sex);
}

void MainWindowTest::impossibleDate_data() {
    QTest::addColumn<bool>("calculatedBefore");
    QTest::addColumn<Selection>("selection");
    // Each row picks a day its month lacks. Rows marked true first draw a valid chart, so old
    // results exist that must survive the failed calculation.
    QTest::newRow("31 April after a chart") << true << Selection{31, 4, 1990, 5, 2};
    // 1925 is not a leap year, so 29 February does not exist.
    QTest::newRow("29 February 1925 at start") << false << Selection{29, 2, 1925, 1, 1};
    QTest::newRow("30 February 2000 after a chart") << true << Selection{30, 2, 2000, 3, 1};
    QTest::newRow("31 June at start") << false << Selection{31, 6, 1950, 12, 2};
}

void MainWindowTest::impossibleDate() {
    QFETCH(bool, calculatedBefore);
    QFETCH(Selection, selection);

    TMainForm f;
    Application::SetMainWindow(&f);
    if (calculatedBefore) {
        Select(f, {15, 5, 1980, 6, 2});
        Calculate(f);
    }
    // The state is copied before the bad selection, so that the fields a failed calculation must
    // not touch can be compared afterwards.
    const ChartState before = f.State();
    Select(f, selection);
    // The look is captured after selecting but before clicking, so the comparison after the click
    // shows that the failed calculation changed nothing on screen.
    const test::WindowLook expected = test::LookOf(f);

    // The watch is created before the click, so the box raised inside it is recorded.
    MessageBoxWatch watch;
    Calculate(f);
    QVERIFY(watch.seen);
    QCOMPARE(watch.text, QStringLiteral("Invalid argument to date encode."));
    QCOMPARE(watch.title, QStringLiteral("Корвилен"));
    QCOMPARE(watch.icon, QMessageBox::Critical);
    QCOMPARE(watch.buttonCount, 1);
    QVERIFY(watch.modal);

    QVERIFY(test::LookOf(f) == expected);
    // The inputs hold the new selections; the date and all that follows do not.
    QCOMPARE(int(f.State().BirthDay), selection.day);
    QCOMPARE(int(f.State().BirthMonth), selection.month);
    // BirthDate, SolarYear and YearGan keep their values from before the failed calculation: the
    // earlier chart's, or the form's start values for rows marked false.
    QCOMPARE(f.State().BirthDate, before.BirthDate);
    QCOMPARE(f.State().SolarYear, before.SolarYear);
    QCOMPARE(f.State().YearGan, before.YearGan);

    // The window stays usable: a possible date calculates again.
    Select(f, {1, 4, 1990, 5, 2});
    MessageBoxWatch none;
    Calculate(f);
    QVERIFY(!none.seen);
    QCOMPARE(f.findChild<VclLabel*>("Label_DayGan")->text(),
             Q(Expected({1, 4, 1990, 5, 2}).Text(WidgetId::Label_DayGan)));
}

void MainWindowTest::missingPicture_data() {
    QTest::addColumn<WidgetId>("failingImage");
    // The first picture, the month pillar's (inside its own library reference),
    // the direction picture and the very last one.
    QTest::newRow("year stem") << WidgetId::Image_YSolarGan;
    QTest::newRow("month branch") << WidgetId::Image_Mzhi;
    QTest::newRow("direction picture") << WidgetId::Image1;
    QTest::newRow("hour branch") << WidgetId::Image_Hzhi;
}

void MainWindowTest::missingPicture() {
    QFETCH(WidgetId, failingImage);
    const Selection first{15, 5, 1980, 6, 2};
    const Selection second{3, 11, 1953, 10, 1};
    // This is what the window shows after the first chart, with the full library loaded.
    const test::RecordingView before = Expected(first);
    // This is the picture the second chart would put into the failing image. value() throws if the
    // core records no picture for that widget.
    const QString missing = Q(Expected(second).widgets[static_cast<std::size_t>(failingImage)].picture.value());
    // The core stops at the first use of the missing name, as the window must.
    const test::RecordingView partial = Expected(second, missing.toStdString());

    const test::Planted lacking(LibraryWithout(missing));
    {  // a sound library that lacks just that picture
        // Checked before the window is involved: the rebuilt library still opens, and only the
        // removed name fails, with ResourceError. A later failure therefore points at the window,
        // not at the library.
        const LibraryRef library(lacking.name());
        QVERIFY(library.get());
        QVERIFY_THROWS_EXCEPTION(ResourceError, LoadBitmap(library.get(), missing.toStdString()));
    }

    TMainForm f;
    Application::SetMainWindow(&f);
    Select(f, first);
    Calculate(f);
    // The library is switched only after the first chart, so that chart was drawn with every
    // picture present.
    f.SetLibraryFileName(lacking.name());
    Select(f, second);
    MessageBoxWatch watch;
    Calculate(f);
    QVERIFY(watch.seen);
    QCOMPARE(watch.text, QStringLiteral("Resource %1 not found.").arg(missing));
    QCOMPARE(watch.title, QStringLiteral("Корвилен"));
    QCOMPARE(watch.icon, QMessageBox::Critical);

    // What was written before the missing picture is the second chart, the
    // rest still the first.
    bool anyNew = false, anyOld = false;
    // For each written widget, the expected value is the second chart's if the partial record has
    // one, otherwise the first chart's.
    for (std::size_t i = 0; i < WrittenWidgetCount; ++i) {
        const auto id = static_cast<WidgetId>(i);
        const test::RecordedWidget& now = partial.widgets[i];
        const test::RecordedWidget& old = before.widgets[i];
        const QByteArray name(WidgetName(id).data(), static_cast<qsizetype>(WidgetName(id).size()));
        if (IsImage(id)) {
            const std::string shown = now.picture ? *now.picture : *old.picture;
            QVERIFY2(qobject_cast<VclImage*>(f.Widget(id))->picture() == Picture(shown), name);
        } else {
            QCOMPARE(qobject_cast<VclLabel*>(f.Widget(id))->text(), Q(now.text ? *now.text : *old.text));
        }
        (now.text || now.picture ? anyNew : anyOld) = true;
    }
    // Both flags must be set, so the calculation has stopped partway rather than at the start or
    // the end.
    QVERIFY(anyOld);
    QVERIFY(anyNew);
    // The element buttons were hidden before the steps ran; only a step that
    // got as far as the personal element shows one again.
    int elementButtons = 0;
    for (const char* name : ElementButtonNames)
        elementButtons += Button(f, name)->isVisibleTo(&f) ? 1 : 0;
    // Whether the core reached the personal element is read from Label_Element's text in the
    // partial record.
    const bool reachedElement = partial.widgets[static_cast<std::size_t>(WidgetId::Label_Element)].text.has_value();
    QCOMPARE(elementButtons, reachedElement ? 1 : 0);
}

void MainWindowTest::withoutLibrary() {
    // No library beside the program: the same chart, with the built-in pictures.
    TMainForm f;
    Application::SetMainWindow(&f);
    // No file of this name exists. The calculation must still complete without raising a box.
    f.SetLibraryFileName(QStringLiteral("no_such_library.dll"));
    const Selection s{15, 5, 1980, 6, 2};
    Select(f, s);
    MessageBoxWatch watch;
    Calculate(f);
    QVERIFY(!watch.seen);
    const test::RecordingView r = Expected(s);
    for (std::size_t i = 0; i < WrittenWidgetCount; ++i) {
        const auto id = static_cast<WidgetId>(i);
        if (IsImage(id))
            QVERIFY(qobject_cast<VclImage*>(f.Widget(id))->picture() ==
                    LoadBitmap(nullptr, *r.widgets[i].picture));
    }
}

// All 84 sample dates run through one window, so each calculation must fully replace the one
// before.
void MainWindowTest::manyCalculations() {
    TMainForm f;
    Application::SetMainWindow(&f);
    for (const Selection& s : SampleDates()) {
        Select(f, s);
        Calculate(f);
        const test::RecordingView r = Expected(s);
        int visible = 0;
        // Exactly one element button is shown per chart. It must be one the core marked shown, at
        // the shared button rectangle.
        for (std::size_t i = WrittenWidgetCount; i < WidgetCount; ++i) {
            const auto id = static_cast<WidgetId>(i);
            if (f.Widget(id)->isVisibleTo(&f)) {
                ++visible;
                QVERIFY(r.widgets[i].shown);
                QCOMPARE(f.Widget(id)->geometry(), QRect(534, 196, 100, 25));
            }
        }
        QCOMPARE(visible, 1);
        QCOMPARE(f.findChild<VclLabel*>("Label_YSolarAnimal")->text(),
                 Q(*r.widgets[static_cast<std::size_t>(WidgetId::Label_YSolarAnimal)].text));
    }

    // The same selections twice give the same window.
    const test::WindowLook once = test::LookOf(f);
    // Calculating again with unchanged selections must leave every part of the window the same.
    Calculate(f);
    QVERIFY(test::LookOf(f) == once);
}

void MainWindowTest::oneRepaint() {
    TMainForm f;
    Application::SetMainWindow(&f);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The paints from first showing the window are flushed first, so they are not counted.
    QCoreApplication::processEvents();

    // The window is painted once, after the whole chart is written.
    struct PaintLog : QObject {
        std::vector<QString> painted;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                painted.push_back(o->objectName());
            return false;
        }
    } log;
    f.installEventFilter(&log);
    // Without the direct-only flag, findChildren walks every descendant, so paints of nested
    // widgets are logged too.
    for (QWidget* w : f.findChildren<QWidget*>())
        w->installEventFilter(&log);
    // The first calculation shows the result widgets, the second only rewrites them.
    for (const Selection& s : {Selection{15, 5, 1980, 6, 2}, Selection{3, 11, 1953, 10, 1}}) {
        Select(f, s);
        QCoreApplication::processEvents();
        log.painted.clear();
        // click() runs the handler immediately, so a paint made while the chart is written would
        // already be in the log on the next line.
        Button(f, "Button2")->click();
        QVERIFY2(log.painted.empty(), qPrintable(log.painted.front()));  // nothing drawn while writing
        // QTRY_VERIFY spins the event loop until a paint arrives. The 20 ms wait then lets any
        // further paints land before they are counted.
        QTRY_VERIFY(!log.painted.empty());
        QTest::qWait(20);
        // Each calculation must paint the form once and a rewritten label once, whether it first
        // shows the results or only rewrites them.
        QCOMPARE(std::count(log.painted.begin(), log.painted.end(), QStringLiteral("MainForm")), 1);
        QCOMPARE(std::count(log.painted.begin(), log.painted.end(), QStringLiteral("Label_YSolarAnimal")), 1);
    }
}

void MainWindowTest::longestTextsFit() {
    TMainForm f;
    const std::map<QString, QRect> designed = DesignedGeometry();
    // The form file holds one rectangle per direct child, so designed.at below finds every label.
    QCOMPARE(designed.size(), std::size_t{107});

    // The widest text each label gets, over every day of the range (the hour
    // and sex turn round as the days go by).
    std::map<WidgetId, std::set<QString>> texts;
    // Walks every day from 1924-01-01 to 2007-12-31, with n counting days. The hour is n%12+1 and
    // the sex flips every 12 days. Example: n=13 gives hour 2 and sex 1+(1%2) = 2.
    std::chrono::sys_days day = std::chrono::year{1924} / 1 / 1;
    const std::chrono::sys_days last = std::chrono::year{2007} / 12 / 31;
    for (int n = 0; day <= last; day += std::chrono::days{1}, ++n) {
        const std::chrono::year_month_day ymd{day};
        const test::RecordingView r = Expected({static_cast<int>(unsigned(ymd.day())), static_cast<int>(unsigned(ymd.month())),
                                     int(ymd.year()), n % 12 + 1, 1 + n / 12 % 2});
        // Collects every distinct text each written label receives across the whole range.
        for (std::size_t i = 0; i < WrittenWidgetCount; ++i) {
            if (r.widgets[i].text)
                texts[static_cast<WidgetId>(i)].insert(Q(*r.widgets[i].text));
        }
    }
    std::map<WidgetId, QString> widest;
    // The widest text is judged by pixel advance in the label's own font. widest[id] starts empty,
    // so the first text always wins at first. On a tie, the earlier text in set order is kept.
    for (const auto& [id, all] : texts) {
        const QFontMetrics fm(f.Widget(id)->font());
        for (const QString& t : all) {
            if (fm.horizontalAdvance(t) > fm.horizontalAdvance(widest[id]))
                widest[id] = t;
        }
    }
    // 44 written labels receive text over the range.
    QCOMPARE(widest.size(), std::size_t{44});
    for (const auto& [id, text] : widest)
        qobject_cast<VclLabel*>(f.Widget(id))->setCaption(text);
    for (QWidget* w : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->show();

    // A label may touch only what the layout puts it against, stays inside a
    // frame that holds it, keeps its anchored edge, and stays in the window.
    const auto children = f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : children) {
        auto* label = qobject_cast<VclLabel*>(w);
        if (!label)
            continue;
        const QString name = label->objectName();
        // at() throws if a label has no rectangle in the form file.
        const QRect planned = designed.at(name);
        const QRect now = label->geometry();
        const QByteArray what = (name + " \"" + label->text() + "\"").toUtf8();
        QVERIFY2(f.rect().contains(now), what);
        // An auto-size label must be 13 pixels tall and keep its anchored edge: the right edge
        // when right-aligned, otherwise the left.
        if (label->autoSize()) {
            QCOMPARE(now.height(), 13);
            if (label->alignRight())
                QVERIFY2(now.right() == planned.right(), what);
            else
                QVERIFY2(now.left() == planned.left(), what);
        }
        for (QWidget* other : children) {
            if (other == w)
                continue;
            const QRect theirs = other->geometry();
            const QByteArray pair = what + " / " + other->objectName().toUtf8();
            // A grown label may overlap only the widgets its designed rectangle already
            // overlapped.
            if (!planned.intersects(designed.at(other->objectName())))
                QVERIFY2(!now.intersects(theirs), pair);
            // If a bevel held the designed rectangle, it must still hold the grown one.
            if (qobject_cast<VclBevel*>(other) && theirs.contains(planned))
                QVERIFY2(theirs.contains(now), pair);
        }
    }
}

void MainWindowTest::labelsFitTheirCaption() {
    TMainForm f;
    Application::SetMainWindow(&f);
    const std::map<QString, QRect> designed = DesignedGeometry();
    // A label fits when its width equals its text's pixel advance in its font, and its anchored
    // edge is where the form put it.
    auto fits = [&](const char* name) {
        auto* label = f.findChild<VclLabel*>(name);
        const QRect planned = designed.at(QString::fromLatin1(name));
        const QRect now = label->geometry();
        return now.width() == QFontMetrics(label->font()).horizontalAdvance(label->text()) &&
               (label->alignRight() ? now.right() == planned.right() : now.left() == planned.left());
    };
    // The form's captions fit from the start, and what a calculation writes
    // fits too, left- and right-aligned alike.
    QVERIFY(fits("Label1"));
    QVERIFY(fits("Label_HourGan"));
    Select(f, {15, 5, 1980, 6, 2});
    Calculate(f);
    for (const char* name : {"Label_YLunarAnimal", "Label_HourGan", "Label_Tgan1", "Label_E3"})
        QVERIFY2(fits(name), name);

    // Only setCaption fits: QLabel::setText sets the text and leaves the size.
    auto* label = f.findChild<VclLabel*>("Label_YLunarAnimal");
    const QRect before = label->geometry();
    // QLabel::setText is not virtual, so the static_cast calls the base version directly, skipping
    // whatever VclLabel does in setCaption.
    static_cast<QLabel*>(label)->setText(label->text() + QStringLiteral(" и еще"));
    QCOMPARE(label->geometry(), before);
    QVERIFY(!fits("Label_YLunarAnimal"));
    label->setCaption(label->text());
    QVERIFY(fits("Label_YLunarAnimal"));
}

void MainWindowTest::handlers() {
    TMainForm f;
    Application::SetMainWindow(&f);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));

    // "О программе": a modal about box owned by the window, gone afterwards.
    QString aboutClass;
    QObject* aboutParent = nullptr;
    // The about box is modal, so the click below does not return until it closes. The timer fires
    // inside the box's event loop, records its class and parent, then closes it.
    QTimer::singleShot(50, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            aboutClass = QString::fromLatin1(box->metaObject()->className());
            aboutParent = box->parent();
            box->close();
        }
    });
    QTest::mouseClick(Button(f, "Button3"), Qt::LeftButton);
    QCOMPARE(aboutClass, QStringLiteral("korvilen::ui::TAboutBox"));
    QCOMPARE(aboutParent, &f);
    // Deferred deletions are run, so the box, if deleted later, no longer counts among the form's
    // children.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f.findChildren<QDialog*>().isEmpty());

    // "Справка": the help file's contents, in a window of its own.
    Application::SetHelpFile(QString());
    const auto before = QApplication::topLevelWidgets().size();
    QTest::mouseClick(Button(f, "Button4"), Qt::LeftButton);
    QCOMPARE(Application::HelpFile(), QStringLiteral("TAVOLKIN.HLP"));
    QCOMPARE(QApplication::topLevelWidgets().size(), before + 1);
    Application::HelpCommand(HELP_QUIT, 0);

    // "Выход" and the close box both close the window, which ends the program.
    QSignalSpy closed(&f, &TMainForm::Closed);
    QTest::mouseClick(Button(f, "Button1"), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!f.isVisible());
    f.show();
    QVERIFY(f.close());
    QCOMPARE(closed.count(), 2);
}

void MainWindowTest::elementButtons() {
    TMainForm f;
    Application::SetMainWindow(&f);
    TElement element;
    // The window is linked to this element window, so the element buttons fill it in.
    f.SetElementWindow(&element);
    auto* memo = element.findChild<QPlainTextEdit*>("Memo1");
    QVERIFY(memo);

    // Walk the days until each element has come up once; its button fills the
    // element window with that element's description.
    const std::map<QString, int> textOf = {{"Button_Fire", 101}, {"Button_Earth", 102}, {"Button_Metal", 103},
                                           {"Button_Water", 104}, {"Button_Wood", 105}};
    // The library is opened by its default file name to read the texts the memo must show.
    const LibraryRef library(QString::fromLatin1(LibraryFileName));
    std::set<QString> pressed;
    // The first ten days of January 1924 are expected to bring up all five elements; the final
    // count checks that.
    for (int day = 1; day <= 10; ++day) {
        Select(f, {day, 1, 1924, 1, 1});
        Calculate(f);
        for (const auto& [name, id] : textOf) {
            QPushButton* button = Button(f, name.toLatin1().constData());
            if (!button->isVisibleTo(&f) || pressed.count(name))
                continue;
            // The element window is hidden before each click, so its visibility afterwards proves
            // the click showed it.
            element.hide();
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY2(element.isVisible(), qPrintable(name));
            QCOMPARE(memo->toPlainText(), LoadString(library.get(), id));
            pressed.insert(name);
        }
    }
    QCOMPARE(pressed.size(), std::size_t{5});
}

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
