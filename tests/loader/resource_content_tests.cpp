// What the pictures and texts show: the committed bitmap files read pixel by
// pixel against the tables of directions and trigrams and against the way the
// window stacks them, and the five element descriptions against their outline.

#include "form_geometry.h"
#include "qirv_format.h"
#include "resource_library.h"

#include <QFile>
#include <QtTest>

#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <vector>

using namespace korvilen;

namespace {

constexpr QRgb Black = 0xFF000000, Green = 0xFF008000, Silver = 0xFFC0C0C0, Grey = 0xFF808080, Red = 0xFFFF0000,
               Yellow = 0xFFFFFF00;

// The bitmap file as committed: its size, header and palette, and the image.
QImage Committed(const QString& name, int width, int height, int bits)
{
    QFile f(QStringLiteral(KORVILEN_PICTURES_DIR "/") + name + QStringLiteral(".bmp"));
    if (!f.open(QIODevice::ReadOnly)) qFatal("missing picture %s", qPrintable(name));
    const QByteArray file = f.readAll();
    const int rowBytes = ((width * bits + 31) / 32) * 4;
    const int dibBytes = 40 + (1 << bits) * 4 + rowBytes * height;
    if (file.size() != 14 + dibBytes || !file.startsWith("BM")) qFatal("%s: not a %d-byte DIB", qPrintable(name), dibBytes);
    const auto image = qirv::DecodeDib(QByteArrayView(file).sliced(14));
    if (!image || image->size() != QSize(width, height)) qFatal("%s: does not decode", qPrintable(name));
    return *image;
}

// The standard 16-colour palette, in its index order.
const QList<QRgb> Vga = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                         0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                         0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

// Geometry of the direction pictures: the 3 x 3 grid's squares are 23 pixels,
// 24 apart, from (21, 20); the letter squares are 17 pixels, 2 off the grid.
constexpr int GridLeft = 21, GridTop = 20, Cell = 23, Pitch = 24, Letter = 17;

// The digits as the pictures draw them: 5 x 7 cells of 2 x 2 pixels.
constexpr std::array<std::array<std::string_view, 7>, 4> DigitShapes = {{
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
    {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
}};

// The digit drawn in `ink` inside a square, or 0 when it is none of 1 to 4.
int ReadDigit(const QImage& img, QRect square, QRgb ink)
{
    QRect box;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            if (img.pixel(x, y) == ink) box |= QRect(x, y, 1, 1);
    if (box.width() > 10 || box.height() != 14) return 0;
    for (int d = 0; d < 4; ++d) {
        const auto& shape = DigitShapes[std::size_t(d)];
        // Digits are laid out on a 5-cell-wide grid centred in the square.
        const int left = square.left() + (Cell - 10) / 2;
        bool same = true;
        for (int y = 0; y < 14 && same; ++y)
            for (int x = 0; x < 10 && same; ++x)
                same = (img.pixel(left + x, box.top() + y) == ink) == (shape[std::size_t(y / 2)][std::size_t(x / 2)] == '#');
        if (same) return d + 1;
    }
    return 0;
}

// The compass letters as the pictures draw them, one pixel a cell: bolder than
// the digits, З rounded so that it does not read as the digit 3, Ю at full width.
const std::map<QString, std::vector<std::string_view>> LetterShapes = {
    {"С", {"..#######..", ".#########.", "###.....###", "###......##", "###........", "###........", "###........",
           "###........", "###........", "###......##", "###.....###", ".#########.", "..#######.."}},
    {"Ю", {"###...######.", "###..########", "###..###..###", "###..##....##", "###..##....##", "#######....##",
           "#######....##", "#######....##", "###..##....##", "###..##....##", "###..###..###", "###..########",
           "###...######."}},
    {"З", {"..#######..", ".#########.", "###.....###", "##......###", "........###", "....######.", "....#####..",
           "....######.", "........###", "##......###", "###.....###", ".#########.", "..#######.."}},
    {"В", {"#########..", "##########.", "###.....###", "###.....###", "###....###.", "#########..", "##########.",
           "###.....###", "###.....###", "###.....###", "###.....###", "##########.", "#########.."}},
};

// The letter drawn in black on yellow inside a letter square, centred, or an
// empty string when it is none of the four.
QString ReadLetter(const QImage& img, QRect square)
{
    QRect ink;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x) {
            if (img.pixel(x, y) == Black) ink |= QRect(x, y, 1, 1);
            else if (img.pixel(x, y) != Yellow) return {};
        }
    if (std::abs((ink.left() - square.left()) - (square.right() - ink.right())) > 1 ||
        std::abs((ink.top() - square.top()) - (square.bottom() - ink.bottom())) > 1)
        return {};
    for (const auto& [letter, shape] : LetterShapes) {
        bool same = ink.height() == int(shape.size()) && ink.width() == int(shape.front().size());
        for (int y = 0; y < ink.height() && same; ++y)
            for (int x = 0; x < ink.width() && same; ++x)
                same = (img.pixel(ink.left() + x, ink.top() + y) == Black) == (shape[std::size_t(y)][std::size_t(x)] == '#');
        if (same) return letter;
    }
    return {};
}

// The first and last rows of a picture with any black in them.
std::pair<int, int> InkRows(const QImage& img)
{
    int first = img.height(), last = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == Black) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
    return {first, last};
}

}  // namespace

class ResourceContentTest : public QObject {
    Q_OBJECT

private slots:
    void directionSquares_data();
    void directionSquares();
    void trigramBars_data();
    void trigramBars();
    void characterPictures();
    void elementTexts_data();
    void elementTexts();
};

void ResourceContentTest::directionSquares_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("squares");  // NW N NE W E SW S SE
    QTest::newRow("GUA_1") << "GUA_1" << "r3 g4 r2 r4 g2 r1 g3 g1";
    QTest::newRow("GUA_2") << "GUA_2" << "g3 r1 g1 g2 r4 g4 r3 r2";
    QTest::newRow("GUA_3") << "GUA_3" << "r2 g2 r3 r1 g4 r4 g1 g3";
    QTest::newRow("GUA_4") << "GUA_4" << "r4 g1 r1 r3 g3 r2 g2 g4";
    QTest::newRow("GUA_6") << "GUA_6" << "g4 r3 g2 g1 r2 g3 r1 r4";
    QTest::newRow("GUA_7") << "GUA_7" << "g1 r4 g3 g4 r1 g2 r2 r3";
    QTest::newRow("GUA_8") << "GUA_8" << "g2 r2 g4 g3 r3 g1 r4 r1";
    QTest::newRow("GUA_9") << "GUA_9" << "r1 g3 r4 r2 g1 r3 g4 g2";
}

void ResourceContentTest::directionSquares()
{
    QFETCH(QString, name);
    QFETCH(QString, squares);
    const QImage img = Committed(name, 113, 148, 4);
    QCOMPARE(img.colorTable(), Vga);

    const QStringList expected = squares.split(' ');
    constexpr std::array<std::array<int, 2>, 8> rowCol = {{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}};
    for (int i = 0; i < 8; ++i) {
        const QRect square(GridLeft + rowCol[std::size_t(i)][1] * Pitch, GridTop + rowCol[std::size_t(i)][0] * Pitch, Cell, Cell);
        const bool good = expected[i][0] == 'g';
        const QRgb ground = good ? Green : Red;
        const QRgb ink = good ? Yellow : Black;
        // Every pixel of the square is its ground or its digit.
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x)
                QVERIFY2(img.pixel(x, y) == ground || img.pixel(x, y) == ink, qPrintable(expected[i]));
        QCOMPARE(ReadDigit(img, square, ink), expected[i].mid(1).toInt());
    }
    // The empty grey centre.
    QCOMPARE(img.pixel(GridLeft + Pitch + Cell / 2, GridTop + Pitch + Cell / 2), Grey);
    QCOMPARE(img.pixel(GridLeft + Pitch, GridTop + Pitch), Grey);

    // Yellow letter squares with the black letters С above, Ю below, З left and В right.
    const int mid = GridLeft + (3 * Cell + 2 - Letter) / 2, midY = GridTop + (3 * Cell + 2 - Letter) / 2;
    const int gridRight = GridLeft + 2 * Pitch + Cell, gridBottom = GridTop + 2 * Pitch + Cell;
    QCOMPARE(ReadLetter(img, QRect(mid, GridTop - 2 - Letter, Letter, Letter)), QStringLiteral("С"));
    QCOMPARE(ReadLetter(img, QRect(mid, gridBottom + 2, Letter, Letter)), QStringLiteral("Ю"));
    QCOMPARE(ReadLetter(img, QRect(GridLeft - 2 - Letter, midY, Letter, Letter)), QStringLiteral("З"));
    QCOMPARE(ReadLetter(img, QRect(gridRight + 2, midY, Letter, Letter)), QStringLiteral("В"));

    // The legend: a green and a red square, each followed by its word in black.
    for (const auto& [top, colour] : {std::pair{115, Green}, std::pair{131, Red}}) {
        QCOMPARE(img.pixel(10, top + 6), colour);
        int ink = 0;
        for (int y = top - 2; y < top + 15; ++y)
            for (int x = 20; x < 113; ++x) ink += img.pixel(x, y) == Black;
        QVERIFY(ink > 60);
    }
    // Only the colours of the picture appear in it.
    const std::set<QRgb> allowed = {Black, Green, Silver, Grey, Red, Yellow};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) QVERIFY(allowed.contains(img.pixel(x, y)));
    // What the program serves is this picture.
    QVERIFY(resources::LoadBitmap(nullptr, name.toStdString()) == img);
}

void ResourceContentTest::trigramBars_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lines");  // top to bottom, 1 yang, 0 yin
    QTest::newRow("T_KAN") << "T_KAN" << "010";
    QTest::newRow("T_KUN") << "T_KUN" << "000";
    QTest::newRow("T_ZHEN") << "T_ZHEN" << "001";
    QTest::newRow("T_XUN") << "T_XUN" << "110";
    QTest::newRow("T_QIAN") << "T_QIAN" << "111";
    QTest::newRow("T_DUI") << "T_DUI" << "011";
    QTest::newRow("T_GEN") << "T_GEN" << "100";
    QTest::newRow("T_LI") << "T_LI" << "101";
}

void ResourceContentTest::trigramBars()
{
    QFETCH(QString, name);
    QFETCH(QString, lines);
    const QImage img = Committed(name, 24, 24, 4);
    QCOMPARE(img.colorTable(), Vga);
    // Down the middle column and down a column through the bars' left halves:
    // the runs of black there are the bars, and a yin bar is open in the middle.
    QString middle, side;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) QVERIFY(img.pixel(x, y) == Black || img.pixel(x, y) == Silver);
        middle += img.pixel(12, y) == Black ? '#' : '.';
        side += img.pixel(5, y) == Black ? '#' : '.';
    }
    QCOMPARE(side.split('.', Qt::SkipEmptyParts).size(), 3);  // three bars
    for (int bar = 0, y = 0; bar < 3; ++bar) {
        while (side[y] != '#') ++y;
        const bool yang = middle[y] == '#';
        QCOMPARE(yang, lines[bar] == '1');
        // A bar is black from its left end to its right end, save a yin gap.
        QCOMPARE(img.pixel(3, y), Black);
        QCOMPARE(img.pixel(20, y), Black);
        while (y < 24 && side[y] == '#') ++y;
    }
    QVERIFY(resources::LoadBitmap(nullptr, name.toStdString()) == img);
}

void ResourceContentTest::characterPictures()
{
    QList<QImage> seen;
    for (const char* prefix : {"GAN_%1", "ZHI_%1"}) {
        for (int n = 1; n <= (prefix[0] == 'G' ? 10 : 12); ++n) {
            const QString name = QString::fromLatin1(prefix).arg(n, 2, 10, QChar('0'));
            const QImage img = Committed(name, 24, 24, 4);
            QCOMPARE(img.colorTable(), Vga);
            int black = 0;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) {
                    const QRgb c = img.pixel(x, y);
                    QVERIFY2(c == Black || c == Silver, qPrintable(name));
                    black += c == Black;
                }
            // A character of strokes: neither a speck nor a blot.
            QVERIFY2(black >= 40 && black <= 300, qPrintable(name + ": " + QString::number(black)));
            // Drawn inside its box, clear of every edge.
            for (int i = 0; i < 24; ++i)
                QVERIFY2(img.pixel(i, 0) == Silver && img.pixel(i, 23) == Silver && img.pixel(0, i) == Silver &&
                             img.pixel(23, i) == Silver,
                         qPrintable(name + " touches its edge"));
            QVERIFY2(!seen.contains(img), qPrintable(name + " repeats another picture"));
            seen.append(img);
            QVERIFY(resources::LoadBitmap(nullptr, name.toStdString()) == img);
        }
    }

    // The window stacks each stem's picture over its branch's, the boxes
    // overlapping: every stem over every branch leaves clear rows between
    // them, so that the pair does not read as one character.
    const auto form = test::FormGeometry(QStringLiteral(KORVILEN_MAIN_UI));
    const int below = form.at(QStringLiteral("Image_Hzhi")).top() - form.at(QStringLiteral("Image_Hgan")).top();
    QCOMPARE(form.at(QStringLiteral("Image_YSolarZhi")).top() - form.at(QStringLiteral("Image_YSolarGan")).top(), below);
    QVERIFY(below < 24);  // the boxes overlap
    for (int stem = 0; stem < 10; ++stem)
        for (int branch = 10; branch < 22; ++branch) {
            const int clear = below + InkRows(seen[branch]).first - InkRows(seen[stem]).second - 1;
            QVERIFY2(clear >= 2, qPrintable(QStringLiteral("stem %1 over branch %2: %3 clear rows")
                                                .arg(stem + 1).arg(branch - 9).arg(clear)));
        }
}

void ResourceContentTest::elementTexts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("strongest");
    QTest::addColumn<bool>("misuse");  // tells of gifts used badly
    QTest::newRow("Fire") << 101 << "Огонь стимулирует, возбуждает, придает энергии." << "вверх" << "летом" << true;
    QTest::newRow("Earth") << 102 << "Земля практична, честна и надежна." << "в стороны"
                           << "в последний месяц каждого сезона" << false;
    QTest::newRow("Metal") << 103 << "Металл предприимчив, деловит и полон духа соперничества." << "внутрь"
                           << "осенью" << true;
    QTest::newRow("Water") << 104 << "Вода умна, общительна и склонна к приключениям." << "сверху вниз" << "зимой"
                           << true;
    QTest::newRow("Wood") << 105 << "Дерево дышит творчеством и вдохновением." << "во всех направлениях"
                          << "весной" << true;
}

void ResourceContentTest::elementTexts()
{
    QFETCH(int, id);
    QFETCH(QString, first);
    QFETCH(QString, direction);
    QFETCH(QString, strongest);
    QFETCH(bool, misuse);
    const QString text = resources::LoadString(nullptr, id);
    QVERIFY2(text.startsWith(first + ' '), qPrintable(text.left(80)));
    QVERIFY2(text.size() < 512, qPrintable(QString::number(text.size())));
    QVERIFY(text.size() > 300);
    QVERIFY(text.endsWith('.'));
    for (const QChar c : text) QVERIFY2(c.category() != QChar::Other_Control && c != QChar::LineSeparator &&
                                            c != QChar::ParagraphSeparator, "one paragraph");
    QVERIFY(!text.contains("  "));
    // The outline: the direction of the energy, then when it is strongest, last.
    const qsizetype energy = text.indexOf("Энергия ");
    QVERIFY(energy > qsizetype(first.size()));
    QVERIFY(text.indexOf(direction, energy) > energy);
    QVERIFY(text.indexOf(strongest, energy) > text.indexOf(direction, energy));
    QCOMPARE(text.contains("дар"), misuse);

    resources::LibraryRef lib(QString::fromLatin1(resources::LibraryFileName));
    QCOMPARE(resources::LoadString(lib.get(), id), text);
}

QTEST_GUILESS_MAIN(ResourceContentTest)
#include "resource_content_tests.moc"
