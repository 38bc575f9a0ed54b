// The chart's page read back as its reader gets it: the PDF through
// poppler's tools (pages, pictures, fonts, the words and where they lie),
// the page as PNG, the copied HTML parsed back into the cells of the text,
// korvilen --pdf as a script runs it (with the fields, and for a card of a
// card index in a scratch folder), and the page of a card opened in the
// main window.
#include "chart_page_paint.h"
#include "page_command.h"
#include "page_file.h"

#include "Unit_Main.h"
#include "birth_time_dialog.h"
#include "calculation/chart_text.h"
#include "calculation/years_text.h"
#include "cards/store.h"
#include "cards_support.h"

#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QFontDatabase>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <chrono>
#include <optional>

using namespace korvilen;
using namespace korvilen::ui;
using namespace std::chrono;

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

struct Run {
    int status = -1;
    QString out, err;
};

Run Start(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(60000)) return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString Tool(const QString& tool, const QStringList& args) {
    const Run r = Start(tool, args);
    return r.status == 0 ? r.out : QStringLiteral("<%1 failed: %2>").arg(tool, r.err);
}

// A word of `pdftotext -bbox` and its box in points, on its page.
struct Word {
    QString text;
    int page;
    QRectF box;
};

struct PdfPages {
    QSizeF size;  // of the first page, in points
    std::vector<Word> words;
};

PdfPages ReadWords(const QString& path) {
    const QString xhtml = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    PdfPages pages;
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>|<page "));
    if (const auto m = pageRe.match(xhtml); m.hasMatch()) pages.size = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    int page = 0;
    for (auto it = wordRe.globalMatch(xhtml); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(5).isNull() && m.captured(1).isNull()) {
            ++page;
            continue;
        }
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        pages.words.push_back({text, page, QRectF(topLeft, bottomRight)});
    }
    return pages;
}

// The PDF's text, line ends and runs of blanks as one space.
QString PdfText(const QString& path) {
    return Tool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")}).simplified();
}

int PdfPageCount(const QString& path) {
    static const QRegularExpression pagesRe(QStringLiteral("Pages:\\s+(\\d+)"));
    return pagesRe.match(Tool(QStringLiteral("pdfinfo"), {path})).captured(1).toInt();
}

constexpr qreal MarginPoints = 15 / 25.4 * 72;

// The words that reach out of the margins, "word (page: box)".
QStringList OutsideMargins(const PdfPages& pdf) {
    // A glyph's box may stand a little beyond the line the layout gave it.
    const QRectF inside =
        QRectF(QPointF(0, 0), pdf.size).adjusted(MarginPoints, MarginPoints, -MarginPoints, -MarginPoints).adjusted(-1, -1, 1, 1);
    QStringList outside;
    for (const Word& w : pdf.words)
        if (!inside.contains(w.box))
            outside << QStringLiteral("%1 (%2: %3,%4 %5,%6)")
                           .arg(w.text)
                           .arg(w.page)
                           .arg(w.box.left())
                           .arg(w.box.top())
                           .arg(w.box.right())
                           .arg(w.box.bottom());
    return outside;
}

const year_month_day Today{year{2026} / June / 10};

// A birth at a clock time in a place whose name is long enough to wrap.
birth_time::BirthTimeResult LongPlaceBirth() {
    birth_time::BirthTimeEntry entry;
    entry.date = year{1985} / June / 1;
    entry.clock = minutes{7 * 60 + 30};
    entry.zone = "Europe/Moscow";
    entry.longitude = 37.62;
    entry.latitude = 55.75;
    entry.place = "Петропавловск-Камчатский-Верхнеудинский-Новониколаевский-Усть-Каменогорский посёлок "
                  "городского типа имени Двадцатипятилетия Великого Октября, Длинноназванская область, Россия";
    return birth_time::Convert(entry);
}

// Long enough to wrap twice, with a word longer than a line and the signs
// that HTML must escape.
const std::string LongName =
    "Анна-Мария Константиновна Преображенская-Воскресенская <клиентка> & её семья "
    "Оченьдлинноеимябезединогопробелакотороененаходитсебеместанаоднойстрокестраницыникакиммелкимшрифтом";

struct PageCase {
    ChartInput in;
    paper::PageSource source;
};

std::optional<paper::ChartPage> Collect(const PageCase& c) { return paper::CollectChartPage(c.in, Today, c.source); }

}  // namespace

Q_DECLARE_METATYPE(PageCase)

class ChartPageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pdf_data();
    void pdf();
    void manyYears();
    void pagePng();
    void html_data();
    void html();
    void parseCommand_data();
    void parseCommand();
    void command_data();
    void command();
    void cardCommand_data();
    void cardCommand();
    void cardOnScreen();

private:
    QTemporaryDir dir_;
};

void ChartPageTest::initTestCase() { QVERIFY(dir_.isValid()); }

void ChartPageTest::pdf_data() {
    QTest::addColumn<PageCase>("page");
    QTest::newRow("15 May 1980, 9:00—11:00, female") << PageCase{{15, 5, 1980, 6, 2}, {}};
    QTest::newRow("a long card name, a clock time at a long-named place")
        << PageCase{{1, 6, 1985, 4, 2}, {LongPlaceBirth(), LongName, std::nullopt}};
    QTest::newRow("first day, first hour, male, years from the first") << PageCase{{1, 1, 1924, 1, 1}, {{}, {}, YearRange{1924, 1934}}};
    QTest::newRow("last day, last hour, years to the last") << PageCase{{31, 12, 2007, 12, 2}, {{}, {}, YearRange{2090, 2100}}};
}

// One or two A4 pages with no picture on them, every font embedded, the
// chart's words on them and every word inside the margins.
void ChartPageTest::pdf() {
    QFETCH(PageCase, page);
    const auto p = Collect(page);
    QVERIFY(p);
    const QString path = dir_.filePath(QStringLiteral("page.pdf"));
    SavePageFile(path, PageFileType::Pdf, *p);
    // To be looked at: KORVILEN_SCREENSHOTS=folder keeps each page there.
    if (const QString keep = qEnvironmentVariable("KORVILEN_SCREENSHOTS"); !keep.isEmpty())
        QFile::copy(path, QDir(keep).filePath(QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".pdf")));

    const QString info = Tool(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    const int pages = PdfPageCount(path);
    QVERIFY2(pages == 1 || pages == 2, qPrintable(info));
    const QStringList images = Tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(images.size() == 2, qPrintable(images.join(u'\n')));  // the heading lines alone

    // Every font embedded; the characters in the CJK font where there is one.
    const QStringList fonts = Tool(QStringLiteral("pdffonts"), {path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString& font : fonts) {
        const QStringList columns = font.split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(columns.size() >= 7 && columns.at(columns.size() - 5) == QStringLiteral("yes"), qPrintable(font));
    }
    QVERIFY2(fonts.join(u'\n').contains(QStringLiteral("LiberationSans")), qPrintable(fonts.join(u'\n')));
    if (QFontDatabase::families().contains(QStringLiteral("WenQuanYi Zen Hei")))
        QVERIFY2(fonts.join(u'\n').contains(QStringLiteral("WenQuanYi")), qPrintable(fonts.join(u'\n')));

    const PdfPages words = ReadWords(path);
    QCOMPARE(qRound(words.size.width()), 595);
    const QStringList outside = OutsideMargins(words);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u'\n')));

    QStringList expected{QStringLiteral("Карта рождения"), QStringLiteral("стр. 1 из %1").arg(pages),
                         QStringLiteral("Дата печати: 10.06.2026")};
    for (const PillarDetail& pillar : p->detail.pillars) {
        const GanRow& gan = GanTable[static_cast<std::size_t>(pillar.gan - 1)];
        const ZhiRow& zhi = ZhiTable[static_cast<std::size_t>(pillar.zhi - 1)];
        expected << Q(gan.glyph) << Q(zhi.glyph) << Q(gan.label) << Q(zhi.label);
    }
    for (const DatedLuckPillar& l : p->years.luck)
        expected << Q(LuckDatesText(l)) << Q(LuckAgeText(l)) << Q(PillarText(l.pillar)).simplified();
    for (const CompassRow& c : CompassTable) expected << Q(c.word);
    expected << Q(p->view[WidgetId::Label_YLunarAnimal].text) << Q(p->view[WidgetId::Label_YSolarAnimal].text);
    expected << Q(LuckStartInDaysText(p->years.luckStart));
    for (const YearReading& y : p->yearsShown) expected << QString::number(y.year) << Q(PillarText(y.pillar)).simplified();
    // Of a clock time at a place: the clock time, the place and the result.
    if (p->birthTime)
        for (const birth_time::Step& step : birth_time::Steps(*p->birthTime))
            if (step.caption == "Дата и время по часам" || step.caption == "Истинное солнечное время" ||
                step.caption == "Для карты")
                expected << Q(step.caption) + QStringLiteral(": ") + Q(step.value);
    if (p->birthTime) expected << Q(p->birthTime->entry.place);
    // A name longer than a line is there whole, however it wraps.
    const QString text = PdfText(path);
    const QString joined = QString(text).remove(u' ');
    for (const QString& e : expected)
        QVERIFY2(text.contains(e) || joined.contains(QString(e).remove(u' ')), qPrintable(e));
    if (!p->cardName.empty()) {
        QVERIFY(joined.contains(Q(p->cardName).remove(u' ')));
        // ... on three lines at least.
        qreal top = -1;
        int lines = 0;
        for (const Word& w : words.words)
            if (Q(p->cardName).contains(w.text) && w.text.size() > 3 && w.box.top() > top + 1) {
                top = w.box.top();
                ++lines;
            }
        QVERIFY2(lines >= 3, qPrintable(QString::number(lines)));
    }
}

// Years on many pages: each page numbered of all, the years' column captions
// again on every page the table goes on to, every word inside the margins.
void ChartPageTest::manyYears() {
    const auto p = Collect({{15, 5, 1980, 6, 2}, {{}, {}, YearRange{FirstReadingYear, LastReadingYear}}});
    QVERIFY(p);
    QCOMPARE(p->yearsShown.size(), std::size_t(LastReadingYear - FirstReadingYear + 1));
    const QString path = dir_.filePath(QStringLiteral("years.pdf"));
    SavePageFile(path, PageFileType::Pdf, *p);
    const int pages = PdfPageCount(path);
    QVERIFY2(pages > 5, qPrintable(QString::number(pages)));
    const PdfPages words = ReadWords(path);
    const QStringList outside = OutsideMargins(words);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u'\n')));
    const QString text = PdfText(path);
    for (int page = 1; page <= pages; ++page) QVERIFY(text.contains(QStringLiteral("стр. %1 из %2").arg(page).arg(pages)));
    QVERIFY(!text.contains(QStringLiteral("стр. %1 из").arg(pages + 1)));
    // The years begin on page 2 and go on to the last.
    QVERIFY(text.count(QStringLiteral("Отношения с картой и столпом удачи")) >= pages - 1);
    for (int y : {FirstReadingYear, 2000, LastReadingYear}) QVERIFY(text.contains(QString::number(y)));
    // The program's own devices see as many pages as the file has.
    QPdfWriter writer(dir_.filePath(QStringLiteral("count.pdf")));
    writer.setPageLayout(ChartPageLayout());
    writer.setResolution(600);
    QCOMPARE(ChartPageCount(writer, *p), pages);
}

// The page as PNG: A4 at 200 dpi a page, nothing drawn in the margins, the
// chart drawn inside them.
void ChartPageTest::pagePng() {
    const auto p = Collect({{15, 5, 1980, 6, 2}, {}});
    QVERIFY(p);
    const QImage image = ChartPageImage(*p, PagePngDpi).convertToFormat(QImage::Format_RGB32);
    const int width = 1654, height = 2339, band = PagePngDpi / 4, margin = qRound(15 / 25.4 * PagePngDpi);
    QCOMPARE(image.width(), width);
    QCOMPARE(image.dotsPerMeterX(), qRound(PagePngDpi / 0.0254));
    QCOMPARE((image.height() + band) % (height + band), 0);
    const int pages = (image.height() + band) / (height + band);
    QVERIFY(pages == 1 || pages == 2);
    for (int page = 0; page < pages; ++page) {
        const QRect sheet(0, page * (height + band), width, height);
        const QRect inside = sheet.adjusted(margin, margin, -margin, -margin);
        int inked = 0;
        std::optional<QPoint> inMargin;
        for (int y = sheet.top(); y <= sheet.bottom(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const bool white = (line[x] & 0xFFFFFF) == 0xFFFFFF;
                if (!inside.contains(x, y)) {
                    if (!white && !inMargin) inMargin = QPoint(x, y);
                } else if (!white) {
                    ++inked;
                }
            }
        }
        if (inMargin) QFAIL(qPrintable(QStringLiteral("ink in the margin at %1,%2").arg(inMargin->x()).arg(inMargin->y())));
        QVERIFY2(inked > 10000, qPrintable(QString::number(inked)));
    }
}

namespace {

// The rows of an HTML document as a word processor reads it (Qt's reader
// here): a paragraph outside a table is a row of one cell, a table's row
// its cells (one for a cell over several columns), a cell's lines joined by
// line ends. `tables` counts the tables.
QList<QStringList> HtmlRows(const QString& html, int& tables) {
    QTextDocument doc;
    doc.setHtml(html);
    QList<QStringList> rows;
    tables = 0;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
            ++tables;
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columns();) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    QTextCursor cursor = cell.firstCursorPosition();
                    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    cells << cursor.selectedText().replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n');
                    c += std::max(1, cell.columnSpan());
                }
                rows << cells;
            }
        } else if (const QTextBlock block = it.currentBlock(); block.isValid() && !block.text().trimmed().isEmpty()) {
            rows << QStringList{block.text()};
        }
    }
    return rows;
}

QString Joined(const QStringList& cells) {
    QStringList kept;
    for (const QString& c : cells)
        if (!c.trimmed().isEmpty()) kept << c;
    return kept.join(u' ').simplified();
}

}  // namespace

void ChartPageTest::html_data() {
    QTest::addColumn<PageCase>("page");
    QTest::newRow("15 May 1980, 9:00—11:00, female") << PageCase{{15, 5, 1980, 6, 2}, {}};
    QTest::newRow("29 February, male") << PageCase{{29, 2, 1988, 4, 1}, {}};
    QTest::newRow("a card's clock time at a place") << PageCase{{1, 6, 1985, 4, 2}, {LongPlaceBirth(), LongName, std::nullopt}};
}

// The copied HTML read back gives the cells of the copied text: line by
// line the same cells (the text's columns each a cell of its own), then the
// detailed chart's table cell by cell against the text's pillar blocks.
void ChartPageTest::html() {
    QFETCH(PageCase, page);
    const auto p = Collect(page);
    QVERIFY(p);
    int tables = 0;
    QList<QStringList> rows = HtmlRows(Q(paper::PageHtml(*p)), tables);
    const QStringList text = Q(paper::PageText(*p)).split(u'\n');

    // The title, and the card's name whole with its signs.
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows.takeFirst(), QStringList{QStringLiteral("Карта рождения")});
    if (!p->cardName.empty()) QCOMPARE(rows.takeFirst(), QStringList{Q(p->cardName)});

    // The chart's lines down to the detailed chart.
    const qsizetype detailedText = text.indexOf(QStringLiteral("Подробная карта"));
    QVERIFY(detailedText > 0);
    QStringList textLines;
    for (qsizetype i = 0; i < detailedText; ++i)
        if (!text[i].trimmed().isEmpty()) textLines << text[i].simplified();
    const qsizetype detailedHtml = rows.indexOf(QStringList{QStringLiteral("Подробная карта")});
    QVERIFY(detailedHtml > 0);
    QStringList htmlLines;
    for (qsizetype i = 0; i < detailedHtml; ++i) htmlLines << Joined(rows[i]);
    QCOMPARE(htmlLines, textLines);
    // The columns are cells: the pillars' rows have a label and a character
    // for each pillar after their caption.
    for (const QStringList& row : rows.mid(0, detailedHtml))
        if (row.front() == QStringLiteral("Небесный ствол:") || row.front() == QStringLiteral("Земная ветвь:"))
            QCOMPARE(row.size(), 9);
    QVERIFY2(tables >= 6, qPrintable(QString::number(tables)));

    // The detailed chart: the text's block of each pillar, caption by caption,
    // against the table's column of that pillar.
    QStringList captions;
    for (std::size_t line = 0; line < DetailLineCount; ++line) captions << Q(DetailLineCaption(static_cast<DetailLine>(line)));
    QMap<QString, QStringList> fromText;  // "ЧАС 壬辰|caption" -> the cell's lines
    QString pillar, caption;
    qsizetype i = detailedText + 1;
    for (; i < text.size() && !text[i].startsWith(QStringLiteral("Начало столпов удачи")); ++i) {
        const QString& line = text[i];
        if (line.trimmed().isEmpty()) continue;
        if (!line.startsWith(u' ')) {
            pillar = QString(line).remove(u':');
            continue;
        }
        QString value = line.trimmed();
        for (const QString& c : captions)
            if (value.startsWith(c + u':')) {
                caption = c;
                value = value.mid(c.size() + 1).trimmed();
            }
        fromText[pillar + u'|' + caption] << value;
    }
    QVERIFY(i < text.size());
    const QList<QStringList> table = rows.mid(detailedHtml + 1, qsizetype(DetailLineCount) + 1);
    QCOMPARE(table.size(), qsizetype(DetailLineCount) + 1);
    QMap<QString, QStringList> fromHtml;
    for (qsizetype r = 1; r < table.size(); ++r)
        for (qsizetype c = 1; c < table[r].size(); ++c)
            fromHtml[table[0][c] + u'|' + table[r][0]] = table[r][c].split(u'\n');
    QCOMPARE(fromHtml.size(), qsizetype(4 * DetailLineCount));
    QCOMPARE(fromHtml, fromText);
    QCOMPARE(Joined(rows.last()), text[i]);
}

void ChartPageTest::parseCommand_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");  // what the message begins with
    QTest::addColumn<QString>("years");  // of a command ready to run: "FROM-TO", or empty
    const QString file = QStringLiteral("карта.pdf");
    QTest::newRow("the five fields") << QStringList{"--pdf", file, "15", "5", "1980", "6", "2"} << 0 << "" << "";
    QTest::newRow("Cyrillic sex, years, options after the fields")
        << QStringList{"15", "5", "1980", "6", "Ж", "--years", "2001-2003", "--pdf", file} << 0 << "" << "2001-2003";
    QTest::newRow("--pdf= and --years= with one year")
        << QStringList{"--pdf=" + file, "--years=2001", "15", "5", "1980", "6", "М"} << 0 << "" << "2001-2001";
    QTest::newRow("no file") << QStringList{"15", "5", "1980", "6", "2", "--pdf"} << 2 << "--pdf — нет значения" << "";
    QTest::newRow("empty file name") << QStringList{"--pdf=", "15", "5", "1980", "6", "2"} << 2 << "не указан файл" << "";
    QTest::newRow("four fields") << QStringList{"--pdf", file, "15", "5", "1980", "6"} << 2
                                 << "нужны пять полей ДЕНЬ МЕСЯЦ ГОД ЧАС ПОЛ, указано: 4" << "";
    QTest::newRow("unknown option") << QStringList{"--pdf", file, "--json", "15", "5", "1980", "6", "2"} << 2
                                    << "неизвестный параметр --json" << "";
    QTest::newRow("years outside the readings") << QStringList{"--pdf", file, "--years", "1900-1930", "15", "5", "1980", "6", "2"}
                                                << 2 << "--years — ОТ-ДО или ГОД в пределах 1924–2100" << "";
    QTest::newRow("day not a number") << QStringList{"--pdf", file, "15a", "5", "1980", "6", "2"} << 1 << "ДЕНЬ — не число" << "";
    QTest::newRow("month out of range") << QStringList{"--pdf", file, "15", "13", "1980", "6", "2"} << 1
                                        << "МЕСЯЦ 13 — вне пределов 1–12" << "";
    QTest::newRow("year out of range") << QStringList{"--pdf", file, "15", "5", "2008", "6", "2"} << 1
                                       << "ГОД 2008 — вне пределов 1924–2007" << "";
    QTest::newRow("sex") << QStringList{"--pdf", file, "15", "5", "1980", "6", "X"} << 1
                         << "ПОЛ — 1 или М (мужской), 2 или Ж (женский)" << "";
    QTest::newRow("a card") << QStringList{"--pdf", file, "--card", "Анна Петрова"} << 0 << "" << "";
    QTest::newRow("a card and years") << QStringList{"--card=Анна Петрова", "--pdf", file, "--years", "2030-2032"} << 0 << ""
                                      << "2030-2032";
    QTest::newRow("a card and fields") << QStringList{"--pdf", file, "--card", "Анна", "15", "5", "1980", "6", "2"} << 2
                                       << "карточка (--card) или поля ДЕНЬ МЕСЯЦ ГОД ЧАС ПОЛ — не то и другое" << "";
    QTest::newRow("a card without a name") << QStringList{"--pdf", file, "--card="} << 2
                                           << "не указано имя карточки после --card" << "";
}

// korvilen-chart's rules for the fields and the years, said in Russian; a
// usage error names the usage.
void ChartPageTest::parseCommand() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, error);
    QFETCH(QString, years);
    std::vector<std::string> bytes;
    for (const QString& a : args) bytes.push_back(a.toStdString());
    const std::vector<std::string_view> views(bytes.begin(), bytes.end());
    QVERIFY(IsPageCommand(views));
    const PageCommand c = ParsePageCommand(views);
    QCOMPARE(c.status, status);
    QVERIFY2(Q(c.error).startsWith(error), c.error.c_str());
    if (status == 2)
        QVERIFY(Q(c.error).endsWith(QStringLiteral("вызов: korvilen --pdf ФАЙЛ ДЕНЬ МЕСЯЦ ГОД ЧАС ПОЛ [--years ОТ-ДО] "
                                                   "или korvilen --pdf ФАЙЛ --card ИМЯ [--years ОТ-ДО]")));
    if (status == 0 && c.card) {
        QCOMPARE(c.file, std::string("карта.pdf"));
        QCOMPARE(*c.card, std::string("Анна Петрова"));
        QVERIFY(!c.input);
    } else if (status == 0) {
        QCOMPARE(c.file, std::string("карта.pdf"));
        QVERIFY(c.input && c.input->day == 15 && c.input->month == 5 && c.input->year == 1980 && c.input->hour == 6);
        QCOMPARE(c.years ? QStringLiteral("%1-%2").arg(c.years->first).arg(c.years->last) : QString(), years);
    }
    const std::vector<std::string_view> window{"--version"};
    QVERIFY(!IsPageCommand(window));
}

void ChartPageTest::command_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("file");  // under the test's folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("written") << QStringList{"15", "5", "1980", "6", "2", "--years", "2000-2002"} << "карта.pdf" << 0 << "";
    QTest::newRow("a date that does not exist") << QStringList{"31", "4", "1990", "5", "2"} << "нет.pdf" << 1
                                                << "korvilen: такой даты нет: 31.04.1990\n";
    QTest::newRow("a folder that does not exist") << QStringList{"15", "5", "1980", "6", "2"} << "нет/карта.pdf" << 1
                                                  << "korvilen: Не удалось сохранить карту в файл «%1»: ";
    QTest::newRow("a field out of range") << QStringList{"32", "5", "1980", "6", "2"} << "нет.pdf" << 1
                                          << "korvilen: ДЕНЬ 32 — вне пределов 1–31\n";
}

// korvilen --pdf where there is no display at all: exit 0 and the page, or
// exit 1, the reason on the error output and no file.
void ChartPageTest::command() {
    QFETCH(QStringList, fields);
    QFETCH(QString, file);
    QFETCH(int, status);
    QFETCH(QString, error);
    const QString folder = dir_.filePath(QStringLiteral("command"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u'/' + file;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));  // would fail without a display
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    const Run r = Start(QCoreApplication::applicationDirPath() + QStringLiteral("/korvilen"),
                        QStringList{QStringLiteral("--pdf"), path} + fields, env);
    QCOMPARE(r.status, status);
    QCOMPARE(r.out, QString());
    // The program's own lines; the platform may add its notes.
    QStringList said;
    for (const QString& line : r.err.split(u'\n'))
        if (line.startsWith(QStringLiteral("korvilen:"))) said << line + u'\n';
    if (status == 0) {
        QVERIFY2(said.isEmpty(), qPrintable(r.err));
        QVERIFY(PdfPageCount(path) >= 1);
        QVERIFY(PdfText(path).contains(QStringLiteral("Годы 2000—2002")));
        QVERIFY(QFile::remove(path));
    } else {
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.front().startsWith(error.contains(QStringLiteral("%1")) ? error.arg(path) : error), qPrintable(r.err));
    }
    // Nothing else, no temporary file left behind.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

namespace {

// A card index in a folder of the test's own, as the program finds it
// through XDG_DATA_HOME.
struct ScratchIndex {
    cards::test::ScratchFolder folder;
    std::string Path() const { return folder / "korvilen/cards.sqlite"; }
};

}  // namespace

void ChartPageTest::cardCommand_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");  // what the one line of the program begins with
    QTest::newRow("a card entered as a clock time") << "анна-мария" << 0 << "";
    QTest::newRow("a card of the lists, found by part of its name") << "Борис" << 0 << "";
    QTest::newRow("no card of the name") << "Никто" << 1 << "korvilen: в картотеке «%1» нет карточки «Никто»";
    QTest::newRow("two cards of the name") << "Иванов" << 1 << "korvilen: под именем «Иванов» в картотеке несколько карточек (2)";
}

// korvilen --pdf FILE --card NAME: the card as korvilen-chart --card finds
// it, its name on the page, a clock card's steps; else the reason and no
// file. The index is read, not written.
void ChartPageTest::cardCommand() {
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(QString, error);
    ScratchIndex scratch;
    {
        cards::CardIndex index(scratch.Path());
        cards::Card anna = cards::test::MakeCard(LongName, {1, 6, 1985, 4, 2}, "Клиенты", "личные заметки");
        anna.clock = LongPlaceBirth().entry;
        index.Add(anna);
        index.Add(cards::test::MakeCard("Борис Иванов", {1, 1, 1960, 12, 1}));
        index.Add(cards::test::MakeCard("Вера Иванова", {2, 2, 1970, 3, 2}));
        index.Close();
    }
    const auto before = cards::test::ListingOf(scratch.folder.Path());
    const QString folder = dir_.filePath(QStringLiteral("cards"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/карта.pdf");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), Q(scratch.folder.Path()));
    const Run r = Start(QCoreApplication::applicationDirPath() + QStringLiteral("/korvilen"),
                        {QStringLiteral("--pdf"), path, QStringLiteral("--card"), name}, env);
    QCOMPARE(r.status, status);
    QStringList said;
    for (const QString& line : r.err.split(u'\n'))
        if (line.startsWith(QStringLiteral("korvilen:"))) said << line;
    if (status == 0) {
        QVERIFY2(said.isEmpty(), qPrintable(r.err));
        const QString text = PdfText(path);
        if (name == QStringLiteral("Борис")) {
            QVERIFY(text.contains(QStringLiteral("Борис Иванов")));
            QVERIFY(text.contains(QStringLiteral("Дата рождения: 1 января 1960")));
            QVERIFY(!text.contains(QStringLiteral("Дата и время по часам")));
        } else {
            QVERIFY(QString(text).remove(u' ').contains(Q(LongName).remove(u' ')));
            QVERIFY(text.contains(QStringLiteral("Дата и время по часам: 1 июня 1985, 7:30")));
            QVERIFY(!text.contains(QStringLiteral("личные заметки")));  // the notes are the practitioner's own
        }
        QVERIFY(QFile::remove(path));
    } else {
        QCOMPARE(said.size(), 1);
        const QString expected = error.contains(QStringLiteral("%1")) ? error.arg(Q(scratch.Path())) : error;
        QVERIFY2(said.front().startsWith(expected), qPrintable(r.err));
    }
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(cards::test::ListingOf(scratch.folder.Path()) == before);
}

// A card opened in the main window: its name on the page and in the copied
// HTML; a card entered as a clock time gives the page its steps, which the
// copied text begins with as korvilen-chart --card's does.
void ChartPageTest::cardOnScreen() {
    TMainForm form;
    cards::Card boris = cards::test::MakeCard("Борис Иванов", {1, 1, 1960, 12, 1});
    form.ShowCard(boris);
    auto page = form.PageOnScreen();
    QVERIFY(page);
    QCOMPARE(page->cardName, boris.name);
    QVERIFY(!page->birthTime);
    QVERIFY(Q(paper::PageHtml(*page)).contains(QStringLiteral("<p><b>Борис Иванов</b></p>")));

    cards::Card anna = cards::test::MakeCard("Анна", {15, 5, 1980, 6, 2});
    anna.clock = cards::test::SamaraClock();
    anna.birth = birth_time::ChartInputOf(birth_time::Convert(*anna.clock), 2);
    form.ShowCard(anna);
    if (form.BirthTimeDialog()) form.BirthTimeDialog()->close();
    page = form.PageOnScreen();
    QVERIFY(page);
    QCOMPARE(page->cardName, std::string("Анна"));
    QVERIFY(page->birthTime);
    QCOMPARE(page->birthTime->entry, *anna.clock);
    QVERIFY(paper::PageText(*page).starts_with("Дата и время по часам: 15 мая 1980, 9:30\n"));

    // The lists changed and calculated: no card's chart any more.
    form.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentIndex(1);
    form.Button2Click();
    page = form.PageOnScreen();
    QVERIFY(page);
    QVERIFY(page->cardName.empty());
    QVERIFY(!page->birthTime);
}

QTEST_MAIN(ChartPageTest)
#include "chart_page_test.moc"
