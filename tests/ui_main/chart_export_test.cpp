// The chart taken out of the window: copied as text, HTML and picture, saved
// as the window's picture, the page as PNG or a PDF through the real save
// dialog, printed to a PDF printer on A4 and on Letter; the
// context menu and keys that do it; nothing done without a chart on screen.
#include "Unit_Main.h"
#include "application.h"
#include "chart_export.h"
#include "chart_page_paint.h"
#include "window_support.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace korvilen;
using namespace korvilen::ui;

namespace {

using test::DialogAnswer;
using test::MenuWatch;
using test::MessageBoxWatch;
using test::Q;
using test::Select;
using test::Selection;

ChartInput InputOf(const Selection& s) {
    return {unsigned(s.day), unsigned(s.month), unsigned(s.year), unsigned(s.hour), s.sex};
}

void Calculate(TMainForm& f, const Selection& s) {
    Select(f, s);
    QTest::mouseClick(f.findChild<QPushButton*>("Button2"), Qt::LeftButton);
}

// A shown and active main window, as the keys need it.
struct ShownForm {
    ShownForm() {
        Application::SetMainWindow(&form);
        form.show();
        form.activateWindow();
        ok = QTest::qWaitForWindowActive(&form);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        // A message box that closed may have left the window inactive.
        form.activateWindow();
        ok = QTest::qWaitForWindowActive(&form) && ok;
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &form, key, modifiers);
    }
    TMainForm form;
    bool ok = false;
};

QByteArray Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return "<" + program.toUtf8() + " failed: " + p.readAllStandardError() + ">";
    return p.readAllStandardOutput();
}

// What korvilen-chart prints for the selection.
QByteArray CommandText(const Selection& s) {
    return Run(QCoreApplication::applicationDirPath() + QStringLiteral("/korvilen-chart"),
               {QString::number(s.day), QString::number(s.month), QString::number(s.year), QString::number(s.hour),
                QString::number(s.sex)});
}

// The window's pixel ratio as the environment sets it for the test.
qreal ExpectedRatio() { return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble(); }

// The texts of the core's writes that a page of this chart must show.
QStringList TextsOnPage(const Selection& s) {
    const test::RecordingView v = test::Expected(s);
    QStringList texts = {QStringLiteral("Карта рождения"), QStringLiteral("ЧАС"), QStringLiteral("ДЕНЬ"),
                         QStringLiteral("МЕСЯЦ"), QStringLiteral("ГОД")};
    for (const WidgetId w : {WidgetId::Label_YLunarAnimal, WidgetId::Label_YSolarAnimal, WidgetId::Label_HourGan,
                             WidgetId::Label_HourZhi, WidgetId::Label_DayGan, WidgetId::Label_DayZhi,
                             WidgetId::Label_Mgan, WidgetId::Label_Mzhi, WidgetId::Label_YSolarGan,
                             WidgetId::Label_YSolarZhi, WidgetId::Label_Element})
        texts << Q(v.Text(w));
    return texts;
}

// A PDF of the chart as a reader finds it: one or two A4 pages whose text
// holds the title, the four pillars, the year lines and the personal
// element, drawn without a single picture.
void CheckPdf(const QString& path, const Selection& s, const QString& paper = QStringLiteral("(A4)")) {
    const QString info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {path}));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+[12]\\n"))), qPrintable(info));
    QVERIFY2(info.contains(paper), qPrintable(info));
    // The text as one line per line, whatever the spaces between its words.
    const QString text =
        QString::fromUtf8(Run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")}))
            .simplified();
    for (const QString& expected : TextsOnPage(s))
        QVERIFY2(text.contains(expected.simplified()), qPrintable(expected + QStringLiteral(" not in: ") + text));
    const QStringList images =
        QString::fromUtf8(Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(images.size(), 2);  // the two heading lines alone
}

// The page's picture as saved: A4 pages at 200 dpi, one below the other.
void CheckPagePng(const QString& path) {
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QCOMPARE(image.width(), 1654);  // 210 mm
    const int band = 200 / 4;
    QVERIFY2((image.height() + band) % (2339 + band) == 0, qPrintable(QString::number(image.height())));
    QCOMPARE(image.dotsPerMeterX(), qRound(200 / 0.0254));
}

// The picture of the chart as the window shows it: the window's own pixels
// where its pictures are (at one pixel to the window's, the pictures of the
// selection's pillars), the buttons left out.
void CheckChartPicture(const QImage& image, TMainForm& f, const Selection& s) {
    const qreal ratio = qreal(image.width()) / f.width();
    auto physical = [ratio](const QRect& r) {
        return QRect((QPointF(r.topLeft()) * ratio).toPoint(), (QSizeF(r.size()) * ratio).toSize());
    };
    auto plain = [](QImage i) {
        i = i.convertToFormat(QImage::Format_RGB32);
        i.setDevicePixelRatio(1);
        return i;
    };
    const QImage got = plain(image);
    const QImage screen = plain(f.grab().toImage());
    QCOMPARE(screen.size(), got.size());
    const test::RecordingView v = test::Expected(s);
    // (The branch pictures lie over the last two rows of the stem pictures.)
    for (const WidgetId w : {WidgetId::Image_Hzhi, WidgetId::Image_Dzhi, WidgetId::Image_YSolarZhi, WidgetId::Image1}) {
        const QImage picture = plain(test::LibraryPicture(v.Picture(w)));
        const QRect place(f.Widget(w)->pos(), picture.size());
        QCOMPARE(got.copy(physical(place)), screen.copy(physical(place)));
        if (ratio == 1)
            QCOMPARE(got.copy(place), picture);
    }
    // Where "Справка" is, only the window's silver.
    const QImage help = got.copy(physical(f.findChild<QPushButton*>("Button4")->geometry()));
    for (const QPoint at : {help.rect().center(), QPoint(1, 1), QPoint(help.width() - 2, help.height() - 2)})
        QCOMPARE(help.pixelColor(at), QColor(0xC0, 0xC0, 0xC0));
}

// Everything under a folder, with sizes, for "nothing was written here".
QStringList Listing(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries << it.filePath() + u' ' + QString::number(it.fileInfo().size());
    }
    entries.sort();
    return entries;
}

// Files may grow to `bytes` at most while it lives: a write beyond fails as
// on a full disk (EFBIG), and the signal that would end the test is ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

const Selection May1980{15, 5, 1980, 6, 2};

}  // namespace

Q_DECLARE_METATYPE(Selection)

class ChartExportTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void copy_data();
    void copy();
    void nothingWithoutAChart();
    void contextMenu_data();
    void contextMenu();
    void menuEntryCopies();
    void save_data();
    void save();
    void cancelWritesNothing();
    void saveErrors_data();
    void saveErrors();
    void failedSaveKeepsTheOldFile();
    void print();
    void fileNames();

private:
    QTemporaryDir home_;
};

void ChartExportTest::initTestCase() {
    KeepNoSettings();
    InstallQtTranslation();  // the print dialog in Russian, as the program shows it
    Application::SetTitle(QStringLiteral("Корвилен"));
    // A home of the test's own: the save dialog starts in it, and nothing of
    // the test lands in the real one.
    QVERIFY(home_.isValid());
    qputenv("HOME", home_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_.path() + QStringLiteral("/.config")).toUtf8());
}

void ChartExportTest::init() {
    // Each test starts from an empty home.
    for (const QFileInfo& entry : QDir(home_.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath());
}

void ChartExportTest::copy_data() {
    QTest::addColumn<Selection>("selection");
    QTest::newRow("15 May 1980, 9:00—11:00, female") << May1980;
    QTest::newRow("first day, first hour") << Selection{1, 1, 1924, 1, 1};
    QTest::newRow("last day, last hour") << Selection{31, 12, 2007, 12, 1};
    QTest::newRow("29 February, spring's start") << Selection{29, 2, 1988, 4, 2};
}

// The clipboard gets the text korvilen-chart prints for the chart on screen
// (not for what the lists show by now) and the chart's picture.
void ChartExportTest::copy() {
    QFETCH(Selection, selection);
    ShownForm shown;
    QVERIFY(shown.ok);
    TMainForm& f = shown.form;
    Calculate(f, selection);
    QVERIFY(f.ChartOnScreen() == InputOf(selection));
    Select(f, Selection{2, 3, 1950, 7, selection.sex == 1 ? 2 : 1});  // the user moves on without calculating

    QApplication::clipboard()->clear();
    shown.Key(Qt::Key_C);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text().toUtf8(), CommandText(selection));
    // The same chart as HTML, its cells those of the text (chart_page_test
    // parses them back).
    QVERIFY(data->hasHtml());
    const auto page = f.PageOnScreen();
    QVERIFY(page);
    QCOMPARE(data->html(), QString::fromStdString(paper::PageHtml(*page)));
    QVERIFY(data->html().contains(QStringLiteral("<table")));
    QVERIFY(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    QCOMPARE(image.size(), (QSizeF(f.size()) * ExpectedRatio()).toSize());
    CheckChartPicture(image, f, selection);
}

// Before the first calculation and after an impossible date the actions are
// off: the clipboard stays as it was and no dialog opens; a good calculation
// turns them on again.
void ChartExportTest::nothingWithoutAChart() {
    ShownForm shown;
    QVERIFY(shown.ok);
    TMainForm& f = shown.form;
    auto allEnabled = [&](bool on) {
        for (const QAction* a : f.ChartActions())
            if (a->isEnabled() != on)
                return false;
        return f.ChartActions().size() == 3;
    };
    auto keysDoNothing = [&] {
        QApplication::clipboard()->setText(QStringLiteral("как было"));
        DialogAnswer<QDialog> anyDialog([](QDialog& d) { d.reject(); });
        shown.Key(Qt::Key_C);
        shown.Key(Qt::Key_S);
        shown.Key(Qt::Key_P);
        QTest::qWait(50);
        return QApplication::clipboard()->text() == QStringLiteral("как было") && !anyDialog.seen;
    };
    QVERIFY(!f.ChartOnScreen());
    QVERIFY(allEnabled(false));
    QVERIFY(keysDoNothing());

    Calculate(f, May1980);
    QVERIFY(allEnabled(true));
    {
        MessageBoxWatch box;
        Calculate(f, Selection{31, 4, 1990, 5, 2});
        QVERIFY(box.seen);
    }
    QVERIFY(!f.ChartOnScreen());
    QVERIFY(allEnabled(false));
    QVERIFY(keysDoNothing());

    Calculate(f, Selection{30, 4, 1990, 5, 2});
    QVERIFY(allEnabled(true));
    shown.Key(Qt::Key_C);
    QCOMPARE(QApplication::clipboard()->text().toUtf8(), CommandText(Selection{30, 4, 1990, 5, 2}));
}

void ChartExportTest::contextMenu_data() {
    QTest::addColumn<QString>("where");  // a widget's name, or a key
    QTest::addColumn<bool>("calculated");
    QTest::newRow("right click on an empty place, before a calculation") << "MainForm" << false;
    QTest::newRow("right click on an empty place") << "MainForm" << true;
    QTest::newRow("right click on a year line") << "Label_YLunarAnimal" << true;
    QTest::newRow("right click on a picture") << "Image1" << true;
    QTest::newRow("right click on a frame") << "Bevel7" << true;
    QTest::newRow("right click on a list") << "ComboBox3" << true;
    QTest::newRow("right click on a button") << "Button2" << true;
    QTest::newRow("menu key") << "Menu" << true;
    QTest::newRow("Shift+F10") << "Shift+F10" << true;
}

// Right click anywhere on the window, the menu key or Shift+F10: the same
// entries, with their keys, named for screen readers.
void ChartExportTest::contextMenu() {
    QFETCH(QString, where);
    QFETCH(bool, calculated);
    ShownForm shown;
    QVERIFY(shown.ok);
    TMainForm& f = shown.form;
    if (calculated)
        Calculate(f, May1980);
    MenuWatch watch;
    if (where == QStringLiteral("Menu")) {
        // The desktop turns the menu key into a request for the focused
        // widget's menu (no such thing without a desktop, as here).
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, focus->rect().center(),
                                  focus->mapToGlobal(focus->rect().center()));
        QApplication::sendEvent(focus, &request);
    } else if (where == QStringLiteral("Shift+F10")) {
        shown.Key(Qt::Key_F10, Qt::ShiftModifier);
    } else {
        QWidget* target = where == f.objectName() ? &f : f.findChild<QWidget*>(where);
        QVERIFY(target && target->isVisible());
        // An empty place of the window: right of the year lines.
        const QPoint at = target == &f ? QPoint(620, 100) : target->rect().center();
        // Through the window, as the mouse comes: the right button's press
        // there is what asks for a menu.
        QTest::mouseClick(f.window()->windowHandle(), Qt::RightButton, {}, target->mapTo(f.window(), at));
    }
    QTRY_VERIFY(watch.seen);
    const QStringList texts = {QStringLiteral("Копировать карту"), QStringLiteral("Сохранить карту…"),
                               QStringLiteral("Печать…"), QStringLiteral("Подробная карта"),
                               QStringLiteral("Время и место рождения…"), QStringLiteral("Сохранить в картотеку…"),
                               QStringLiteral("Картотека…")};
    QCOMPARE(watch.Menu().texts, texts);
    QCOMPARE(watch.Menu().accessibleNames, texts);
    QCOMPARE(watch.Menu().shortcuts, (QStringList{"Ctrl+C", "Ctrl+S", "Ctrl+P", "Ctrl+D", "Ctrl+T", "Ctrl+K", "Ctrl+O"}));
    // The dialog asks for a birth and the card index opens with a chart or
    // without one: both are there before any chart.
    QCOMPARE(watch.Menu().enabled,
             (QList<bool>{calculated, calculated, calculated, calculated, true, calculated, true}));
}

// An entry chosen in the menu does what its key does.
void ChartExportTest::menuEntryCopies() {
    ShownForm shown;
    QVERIFY(shown.ok);
    TMainForm& f = shown.form;
    Calculate(f, May1980);
    QApplication::clipboard()->clear();
    MenuWatch watch(1);  // the first entry, "Копировать карту"
    QTest::mouseClick(f.windowHandle(), Qt::RightButton, {}, QPoint(620, 100));
    QTRY_VERIFY(watch.seen);
    QTRY_COMPARE(QApplication::clipboard()->text().toUtf8(), CommandText(May1980));
}

void ChartExportTest::save_data() {
    QTest::addColumn<QString>("typed");   // empty: the proposed name as it is
    QTest::addColumn<int>("filter");      // the filter chosen in the dialog
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("type");
    const int window = int(ChartFileType::WindowPng), page = int(ChartFileType::PagePng), pdf = int(ChartFileType::Pdf);
    QTest::newRow("proposed name") << "" << window << "карта-15.05.1980.png" << window;
    QTest::newRow("PDF filter, no extension") << "карта" << pdf << "карта.pdf" << pdf;
    QTest::newRow("window PNG filter, no extension") << "chart" << window << "chart.png" << window;
    QTest::newRow("page PNG filter, proposed name") << "" << page << "карта-15.05.1980.png" << page;
    QTest::newRow("page PNG filter, PNG extension") << "page.PNG" << page << "page.PNG" << page;
    QTest::newRow("extension over filter") << "chart.PDF" << window << "chart.PDF" << pdf;
    QTest::newRow("PNG extension, PDF filter") << "chart.png" << pdf << "chart.png" << window;
}

// Ctrl+S, the dialog as it opens, the name and filter chosen, then the file:
// a PNG at the window's size times its pixel ratio, or a one-page PDF.
void ChartExportTest::save() {
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(int, type);
    ShownForm shown;
    QVERIFY(shown.ok);
    TMainForm& f = shown.form;
    Calculate(f, May1980);

    QString title, proposed, folder;
    QStringList filters;
    DialogAnswer<QFileDialog> answer([&](QFileDialog& d) {
        title = d.windowTitle();
        filters = d.nameFilters();
        folder = d.directory().path();
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        proposed = name->text();
        // The filter chosen as a user does, from the keyboard.
        auto* types = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QTest::keyClick(types, Qt::Key_Home);
        for (int i = 0; i < filter; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(d.selectedNameFilter(), NameFilter(ChartFileType(filter)));
        if (!typed.isEmpty())
            name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    shown.Key(Qt::Key_S);
    QVERIFY(answer.seen);
    QCOMPARE(title, QStringLiteral("Сохранить карту"));
    QCOMPARE(filters, (QStringList{"Изображение окна (PNG) (*.png)", "Страница (PNG) (*.png)", "Документ PDF (*.pdf)"}));
    QCOMPARE(proposed, QStringLiteral("карта-15.05.1980.png"));
    QCOMPARE(folder, home_.path());  // no Pictures or Documents folder in this home

    const QString path = home_.path() + u'/' + written;
    QCOMPARE(QDir(home_.path()).entryList(QDir::Files), QStringList{written});
    if (ChartFileType(type) == ChartFileType::WindowPng) {
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage image = reader.read();
        QCOMPARE(image.size(), (QSizeF(f.size()) * std::max<qreal>(1, ExpectedRatio())).toSize());
        CheckChartPicture(image, f, May1980);
    } else if (ChartFileType(type) == ChartFileType::PagePng) {
        CheckPagePng(path);
    } else {
        CheckPdf(path, May1980);
    }
}

// A dialog cancelled writes nothing, not even Qt's own settings file.
void ChartExportTest::cancelWritesNothing() {
    ShownForm shown;
    QVERIFY(shown.ok);
    Calculate(shown.form, May1980);
    QDir(home_.path()).mkdir(QStringLiteral("Pictures"));
    const QStringList before = Listing(home_.path());
    DialogAnswer<QFileDialog> answer([](QFileDialog& d) {
        QCOMPARE(d.directory().path(), QDir(QDir::homePath()).filePath(QStringLiteral("Pictures")));
        d.reject();
    });
    shown.Key(Qt::Key_S);
    QVERIFY(answer.seen);
    QCOMPARE(Listing(home_.path()), before);
}

void ChartExportTest::saveErrors_data() {
    QTest::addColumn<QString>("name");    // under the test's home
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("fullDisk");   // writes fail after the first kilobyte
    QTest::newRow("folder missing") << "missing/chart.png" << "Файл или каталог не существует" << false;
    QTest::newRow("a file where the folder should be") << "note.txt/chart.pdf" << "Not a directory" << false;
    QTest::newRow("disk full while writing a PNG") << "chart.png" << "File too large" << true;
    QTest::newRow("disk full while writing a PDF") << "chart.pdf" << "File too large" << true;
}

// A file that cannot be written: the error box with the reason and a full
// stop, no file left behind, the window and its chart as they were.
void ChartExportTest::saveErrors() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QFETCH(bool, fullDisk);
    ShownForm shown;
    QVERIFY(shown.ok);
    TMainForm& f = shown.form;
    Calculate(f, May1980);
    QFile note(home_.path() + QStringLiteral("/note.txt"));
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.close();
    const QStringList before = Listing(home_.path());
    const test::WindowLook look = test::LookOf(f);

    const QString path = home_.path() + u'/' + name;
    DialogAnswer<QFileDialog> answer([&](QFileDialog& d) {
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setText(path);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    MessageBoxWatch box;
    {
        std::optional<FileSizeLimit> limit;
        if (fullDisk)
            limit.emplace(1024);
        shown.Key(Qt::Key_S);
    }
    QVERIFY(answer.seen);
    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("Корвилен"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    const QString expected = QStringLiteral("Не удалось сохранить карту в файл «%1»: %2.").arg(path, reason);
    QVERIFY2(box.text == expected, qPrintable(box.text));
    QCOMPARE(Listing(home_.path()), before);
    QVERIFY(test::LookOf(f) == look);
    QVERIFY(f.ChartOnScreen() == InputOf(May1980));
    for (const QAction* a : f.ChartActions())
        QVERIFY(a->isEnabled());
}

// A file that is there already stays whole when its replacement fails, in
// every type.
void ChartExportTest::failedSaveKeepsTheOldFile() {
    ShownForm shown;
    QVERIFY(shown.ok);
    Calculate(shown.form, May1980);
    const auto page = shown.form.PageOnScreen();
    QVERIFY(page);
    for (const ChartFileType type : {ChartFileType::WindowPng, ChartFileType::PagePng, ChartFileType::Pdf}) {
        const QString path = home_.path() + QStringLiteral("/chart.file");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the chart of last week");
        old.close();
        bool thrown = false;
        {
            FileSizeLimit limit(1024);
            try {
                SaveChartFile(path, type, shown.form, *page);
            } catch (const std::runtime_error& e) {
                thrown = QString::fromStdString(e.what()).contains(QStringLiteral("File too large"));
            }
        }
        QVERIFY2(thrown, qPrintable(NameFilter(type)));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the chart of last week"));
        old.close();
        QCOMPARE(QDir(home_.path()).entryList(QDir::Files), QStringList{QStringLiteral("chart.file")});
    }
}

// The printed page, through a printer that writes PDF: the same page as the
// saved PDF. The print dialog offers printing to a file with no printer set up.
void ChartExportTest::print() {
    ShownForm shown;
    QVERIFY(shown.ok);
    TMainForm& f = shown.form;
    const Selection s{8, 3, 1930, 12, 1};
    Calculate(f, s);

    QStringList printers;
    DialogAnswer<QPrintDialog> answer([&](QPrintDialog& d) {
        if (auto* list = d.findChild<QComboBox*>(QStringLiteral("printers")))
            for (int i = 0; i < list->count(); ++i)
                printers << list->itemText(i);
        d.reject();
    });
    shown.Key(Qt::Key_P);
    QVERIFY(answer.seen);
    QVERIFY2(printers.contains(QStringLiteral("Печать в файл (PDF)")), qPrintable(printers.join(u',')));

    // As the dialog leaves the printer: the program's page set-up, or the
    // Letter paper a user chose in it.
    const auto page = f.PageOnScreen();
    QVERIFY(page);
    for (const auto& [paper, size] : {std::pair{QStringLiteral("(A4)"), QPageSize::A4},
                                      std::pair{QStringLiteral("(letter)"), QPageSize::Letter}}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageLayout(ChartPageLayout());
        printer.setPageSize(QPageSize(size));
        const QString path = home_.path() + QStringLiteral("/printed.pdf");
        printer.setOutputFileName(path);
        PaintChartPages(printer, *page);
        CheckPdf(path, s, paper);
    }
}

void ChartExportTest::fileNames() {
    using enum ChartFileType;
    const struct {
        const char* name;
        ChartFileType filter;
        ChartFileType type;
    } choices[] = {
        {"карта.png", Pdf, WindowPng},
        {"карта.png", PagePng, PagePng},
        {"карта.PDF", WindowPng, Pdf},
        {"карта.PDF", PagePng, Pdf},
        {"карта.Png", Pdf, WindowPng},
        {"карта", Pdf, Pdf},
        {"карта", PagePng, PagePng},
        {"карта.jpg", Pdf, Pdf},
        {"карта.pdf.txt", WindowPng, WindowPng},
        {"папка.pdf/карта", PagePng, PagePng},
    };
    for (const auto& c : choices)
        QVERIFY2(TypeOfChoice(QString::fromUtf8(c.name), NameFilter(c.filter)) == c.type, c.name);

    QCOMPARE(ProposedFileName({5, 2, 1972, 6, 2}, WindowPng), QStringLiteral("карта-5.02.1972.png"));
    QCOMPARE(ProposedFileName({5, 2, 1972, 6, 2}, PagePng), QStringLiteral("карта-5.02.1972.png"));
    QCOMPARE(ProposedFileName({31, 12, 2007, 12, 1}, Pdf), QStringLiteral("карта-31.12.2007.pdf"));

    // Pictures, else Documents, else home; none of them made.
    QCOMPARE(StartFolder(), home_.path());
    QVERIFY(QDir(home_.path()).isEmpty());
    QDir(home_.path()).mkdir(QStringLiteral("Documents"));
    QCOMPARE(StartFolder(), home_.path() + QStringLiteral("/Documents"));
    QDir(home_.path()).mkdir(QStringLiteral("Pictures"));
    QCOMPARE(StartFolder(), home_.path() + QStringLiteral("/Pictures"));
}

QTEST_MAIN(ChartExportTest)
#include "chart_export_test.moc"
