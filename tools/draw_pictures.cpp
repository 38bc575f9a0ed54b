// Draws every picture of the program and of its companion library Qirv.dll:
// the stem and branch characters, the trigrams, the direction pictures and the
// compass of the about box. Each is drawn in true colour, reduced to its palette
// and written as a Windows bitmap file whose DIB part (the bitmap without its
// 14-byte file header) is exactly what the library stores. An enlarged contact
// sheet of all of them shows at a glance whether each is legible.
//
// usage: draw_pictures OUTPUT_DIR CONTACT_SHEET.png
// Needs the WenQuanYi Zen Hei font (Debian package fonts-wqy-zenhei).

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <QtMath>

#include "chart/catalogue.h"
#include "readings/gua.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// The standard 16-colour palette of Windows bitmaps, in its index order.
constexpr std::array<QRgb, 16> Vga = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};
constexpr QRgb Black = Vga[0];
constexpr QRgb Green = Vga[2];
constexpr QRgb Silver = Vga[7];
constexpr QRgb Grey = Vga[8];
constexpr QRgb Red = Vga[9];
constexpr QRgb Yellow = Vga[11];

constexpr const char* CjkFamily = "WenQuanYi Zen Hei";

// ---------------------------------------------------------------- bitmap files

// A Windows bitmap file (bottom-up, uncompressed) of an indexed image with a
// palette of 16 (4 bits a pixel) or 256 colours (8 bits a pixel).
QByteArray BitmapFile(const QImage& indexed, int bits)
{
    const int w = indexed.width();
    const int h = indexed.height();
    const int colours = 1 << bits;
    const int rowBytes = ((w * bits + 31) / 32) * 4;
    const int pixelBytes = rowBytes * h;
    const int dibBytes = 40 + colours * 4 + pixelBytes;

    QByteArray out;
    auto u16 = [&out](int v) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    };
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
    };
    out.append("BM");
    u32(14 + dibBytes);
    u32(0);
    u32(14 + 40 + colours * 4);
    u32(40);  // BITMAPINFOHEADER
    u32(std::uint32_t(w));
    u32(std::uint32_t(h));
    u16(1);
    u16(bits);
    u32(0);  // BI_RGB
    u32(std::uint32_t(pixelBytes));
    u32(0);
    u32(0);
    u32(0);  // all colours of the bit depth are used
    u32(0);
    const QList<QRgb> table = indexed.colorTable();
    for (int i = 0; i < colours; ++i) {
        const QRgb c = i < table.size() ? table[i] : 0;
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        const uchar* src = indexed.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            if (bits == 8) {
                row[x] = char(src[x]);
            } else {
                const int shift = (x % 2 == 0) ? 4 : 0;
                row[x / 2] = char(uchar(row[x / 2]) | uchar((src[x] & 0x0F) << shift));
            }
        }
        out.append(row);
    }
    if (out.size() != 14 + dibBytes) throw std::logic_error("bitmap size");
    return out;
}

// Maps a picture drawn only in palette colours onto the 16-colour palette.
QImage ToVga(const QImage& rgb)
{
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(QList<QRgb>(Vga.begin(), Vga.end()));
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y) | 0xFF000000;
            int best = 0;
            int bestDistance = 1 << 30;
            for (int i = 0; i < 16; ++i) {
                const int dr = qRed(c) - qRed(Vga[i]);
                const int dg = qGreen(c) - qGreen(Vga[i]);
                const int db = qBlue(c) - qBlue(Vga[i]);
                const int d = dr * dr + dg * dg + db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            out.setPixel(x, y, uint(best));
        }
    }
    return out;
}

// ---------------------------------------------------------------- drawing helpers

void Fill(QImage& img, QRect r, QRgb c)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.rect().contains(x, y)) img.setPixel(x, y, c);
}

// A 5 x 7 pixel glyph, '#' set.
using Pattern = std::array<std::string_view, 7>;

// Crisp digits for the direction pictures' squares.
constexpr std::array<Pattern, 4> Digits = {{
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
    {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
}};
// The compass letters, one pixel a cell: bolder than the digits and shaped
// apart from them, so that the west letter З beside a square numbered 3 does
// not read as a second 3, and Ю keeps its full width.
using LetterPattern = std::array<std::string_view, 13>;
constexpr LetterPattern LetterN = {  // С
    "..#######..", ".#########.", "###.....###", "###......##", "###........", "###........", "###........",
    "###........", "###........", "###......##", "###.....###", ".#########.", "..#######..",
};
constexpr LetterPattern LetterS = {  // Ю
    "###...######.", "###..########", "###..###..###", "###..##....##", "###..##....##", "#######....##",
    "#######....##", "#######....##", "###..##....##", "###..##....##", "###..###..###", "###..########",
    "###...######.",
};
constexpr LetterPattern LetterW = {  // З
    "..#######..", ".#########.", "###.....###", "##......###", "........###", "....######.", "....#####..",
    "....######.", "........###", "##......###", "###.....###", ".#########.", "..#######..",
};
constexpr LetterPattern LetterE = {  // В
    "#########..", "##########.", "###.....###", "###.....###", "###....###.", "#########..", "##########.",
    "###.....###", "###.....###", "###.....###", "###.....###", "##########.", "#########..",
};

void Stamp(QImage& img, const Pattern& p, int scale, QRect box, QRgb c)
{
    const int x0 = box.left() + (box.width() - 5 * scale) / 2;
    const int y0 = box.top() + (box.height() - 7 * scale) / 2;
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
            if (p[std::size_t(row)][std::size_t(col)] == '#')
                Fill(img, QRect(x0 + col * scale, y0 + row * scale, scale, scale), c);
}

// Coverage (0..1) of a text outline drawn `ss` times larger and averaged down,
// centred on its ink in a w x h box. `embolden` widens every stroke, in pixels
// of the final size.
std::vector<double> TextCoverage(const QString& text, const QFont& font, int w, int h, int ss,
                                 double embolden)
{
    QFont big = font;
    big.setPixelSize(font.pixelSize() * ss);
    QPainterPath path;
    path.addText(0, 0, big, text);
    const QRectF ink = path.boundingRect();
    QImage hi(w * ss, h * ss, QImage::Format_ARGB32_Premultiplied);
    hi.fill(Qt::transparent);
    {
        QPainter p(&hi);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(w * ss / 2.0 - ink.center().x(), h * ss / 2.0 - ink.center().y());
        if (embolden > 0) {
            QPen pen(Qt::white, embolden * ss);
            pen.setJoinStyle(Qt::RoundJoin);
            p.strokePath(path, pen);
        }
        p.fillPath(path, Qt::white);
    }
    std::vector<double> cov(std::size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int dy = 0; dy < ss; ++dy)
                for (int dx = 0; dx < ss; ++dx) sum += qAlpha(hi.pixel(x * ss + dx, y * ss + dy));
            cov[std::size_t(y * w + x)] = sum / (255.0 * ss * ss);
        }
    return cov;
}

// ---------------------------------------------------------------- stems, branches, trigrams

// The main window stacks each stem picture over its branch picture, the two
// boxes overlapping by two rows; a margin inside every box keeps a pair from
// running together into one character. Every character is drawn in one size,
// the largest in which each of them fits the box left inside the margin.
constexpr int CharMarginX = 1, CharMarginY = 2;
constexpr double CharEmbolden = 0.6;
constexpr double CharInk = 0.42;  // the coverage from which a pixel is black

QFont CharacterFont(int pixelSize)
{
    QFont f(CjkFamily);
    f.setPixelSize(pixelSize);
    return f;
}

// The rows and columns a character's strokes cover once drawn in a box of w x h.
QRect CharacterInk(const QString& ch, int pixelSize, int w, int h)
{
    const auto cov = TextCoverage(ch, CharacterFont(pixelSize), w, h, 8, CharEmbolden);
    QRect ink;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (cov[std::size_t(y * w + x)] >= CharInk) ink |= QRect(x, y, 1, 1);
    return ink;
}

int CharacterPixelSize(const QStringList& characters)
{
    const QSize room(24 - 2 * CharMarginX, 24 - 2 * CharMarginY);
    for (int px = 26; px > 8; --px) {
        bool fits = true;
        // Drawn in a box with room to spare, so that only the ink is measured.
        for (const QString& ch : characters) fits = fits && room.expandedTo(CharacterInk(ch, px, 32, 32).size()) == room;
        if (fits) return px;
    }
    throw std::runtime_error("the characters do not fit their pictures");
}

QImage CharacterPicture(const QString& ch, int pixelSize)
{
    QImage img(24, 24, QImage::Format_RGB32);
    img.fill(Silver);
    const int w = 24 - 2 * CharMarginX, h = 24 - 2 * CharMarginY;
    const auto cov = TextCoverage(ch, CharacterFont(pixelSize), w, h, 8, CharEmbolden);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (cov[std::size_t(y * w + x)] >= CharInk) img.setPixel(CharMarginX + x, CharMarginY + y, Black);
    return img;
}

// The lines of a trigram, top to bottom, true for yang (a solid bar). The
// signs U+2630..U+2637 count the broken lines as bits: the top line is bit 0.
std::array<bool, 3> TrigramLines(std::string_view sign)
{
    const QString s = QString::fromUtf8(sign.data(), qsizetype(sign.size()));
    if (s.size() != 1 || s[0].unicode() < 0x2630 || s[0].unicode() > 0x2637)
        throw std::invalid_argument("not a trigram sign");
    const unsigned broken = s[0].unicode() - 0x2630u;
    return {(broken & 1u) == 0, (broken & 2u) == 0, (broken & 4u) == 0};
}

QImage TrigramPicture(std::array<bool, 3> yang)
{
    QImage img(24, 24, QImage::Format_RGB32);
    img.fill(Silver);
    // Three bars four pixels high, two pixels apart, centred: rows 3-6, 10-13, 17-20.
    for (int i = 0; i < 3; ++i) {
        const int top = 3 + 7 * i;
        if (yang[std::size_t(i)]) {
            Fill(img, QRect(2, top, 20, 4), Black);
        } else {
            Fill(img, QRect(2, top, 8, 4), Black);
            Fill(img, QRect(14, top, 8, 4), Black);
        }
    }
    return img;
}

// ---------------------------------------------------------------- direction pictures

// Geometry shared with the pixel tests of the library: the grid's squares are
// 23 pixels with 1 between them, the letter squares 17 pixels, 2 off the grid.
constexpr int GridLeft = 21, GridTop = 20, Cell = 23, Pitch = 24, Letter = 17;

QRect CellRect(int row, int col) { return {GridLeft + col * Pitch, GridTop + row * Pitch, Cell, Cell}; }

// Both legend lines in one size, the largest in which the longer one fits.
void LegendText(QImage& img, int x, int midY, const QString& text)
{
    QFont f("DejaVu Sans");
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    for (int px = 12; px > 7; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(QStringLiteral("Неблагоприятно")) <= img.width() - x - 2) break;
    }
    QPainter p(&img);
    p.setFont(f);
    p.setPen(QColor(Black));
    const QFontMetrics fm(f);
    p.drawText(x, midY + (fm.ascent() - fm.descent()) / 2, text);
}

QImage DirectionPicture(const korvilen::GuaRow& row)
{
    QImage img(113, 148, QImage::Format_RGB32);
    img.fill(Silver);
    constexpr std::array<std::array<int, 2>, 8> at = {{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}};
    for (int i = 0; i < 8; ++i) {
        const QRect cell = CellRect(at[std::size_t(i)][0], at[std::size_t(i)][1]);
        const korvilen::DirectionSquare s = row.squares[std::size_t(i)];  // in Compass order, row by row
        Fill(img, cell, s.favourable ? Green : Red);
        Stamp(img, Digits[std::size_t(s.rank - 1)], 2, cell, s.favourable ? Yellow : Black);
    }
    Fill(img, CellRect(1, 1), Grey);

    const int gridRight = GridLeft + 2 * Pitch + Cell;  // one past
    const int gridBottom = GridTop + 2 * Pitch + Cell;
    const int midX = GridLeft + (gridRight - GridLeft - Letter) / 2;
    const int midY = GridTop + (gridBottom - GridTop - Letter) / 2;
    const std::array<std::pair<QRect, const LetterPattern*>, 4> letters = {{
        {QRect(midX, GridTop - 2 - Letter, Letter, Letter), &LetterN},
        {QRect(midX, gridBottom + 2, Letter, Letter), &LetterS},
        {QRect(GridLeft - 2 - Letter, midY, Letter, Letter), &LetterW},
        {QRect(gridRight + 2, midY, Letter, Letter), &LetterE},
    }};
    for (const auto& [box, pattern] : letters) {
        Fill(img, box, Yellow);
        const int w = int(pattern->front().size()), h = int(pattern->size());
        const int x0 = box.left() + (box.width() - w) / 2, y0 = box.top() + (box.height() - h) / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((*pattern)[std::size_t(y)][std::size_t(x)] == '#') img.setPixel(x0 + x, y0 + y, Black);
    }

    // The legend under the cross.
    Fill(img, QRect(4, 115, 13, 13), Green);
    Fill(img, QRect(4, 131, 13, 13), Red);
    LegendText(img, 21, 121, QStringLiteral("Благоприятно"));
    LegendText(img, 21, 137, QStringLiteral("Неблагоприятно"));
    return img;
}

// ---------------------------------------------------------------- the compass

// The right half of a geomantic compass, cut through its centre: gold rings of
// characters on black. Drawn four times larger, then reduced to 256 colours.
QImage CompassPicture()
{
    constexpr int ss = 4;
    constexpr int W = 90, H = 179;
    QImage hi(W * ss, H * ss, QImage::Format_RGB32);
    hi.fill(Qt::black);
    const QPointF c(0.5 * ss, H * ss / 2.0);
    const QColor gold(0xD4, 0xAF, 0x37), darkGold(0x8B, 0x6B, 0x1E), brightGold(0xFF, 0xD8, 0x60);
    const QColor red(0xB0, 0x20, 0x18);

    QPainter p(&hi);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    auto ring = [&](double radius, double width, const QColor& colour) {
        p.setPen(QPen(colour, width * ss));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, radius * ss, radius * ss);
    };
    // Characters around a ring, their tops outward, from the south at the top
    // clockwise; only the half from top to bottom falls inside the picture.
    auto characters = [&](double radius, double size, const QString& text, double startDeg, const QColor& colour) {
        QFont f(CjkFamily);
        f.setPixelSize(int(size * ss));
        f.setBold(true);
        p.setFont(f);
        p.setPen(colour);
        const int n = int(text.size());
        const double step = 360.0 / n;
        for (int i = 0; i < n; ++i) {
            const double angle = startDeg + i * step;
            const double a = angle - 90.0;  // 0 degrees at the top
            if (std::cos(qDegreesToRadians(a)) < -0.2) continue;
            p.save();
            p.translate(c);
            p.rotate(angle);
            const QRectF box(-size * ss, -radius * ss - size * ss / 2, 2 * size * ss, size * ss);
            p.drawText(box, Qt::AlignCenter, text.mid(i, 1));
            p.restore();
        }
    };

    // Face: dark lacquer inside the outer rim.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x0C, 0x08));
    p.drawEllipse(c, 88.5 * ss, 88.5 * ss);

    // Outer graduation: ticks every 3 degrees, longer every 15.
    p.setPen(QPen(gold, 0.35 * ss));
    for (int i = 0; i < 120; ++i) {
        const double a = qDegreesToRadians(i * 3.0 - 90.0);
        const double r0 = (i % 5 == 0) ? 80.5 : 83.0;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * r0 * ss, c + QPointF(std::cos(a), std::sin(a)) * 86.5 * ss);
    }
    ring(88.2, 1.4, gold);
    ring(86.8, 0.5, darkGold);
    ring(80.0, 0.7, gold);

    // Ring of the sixty pairs, shown as one character each.
    characters(74.5, 7.0,
               QStringLiteral("甲子乙丑丙寅丁卯戊辰己巳庚午辛未壬申癸酉甲戌乙亥丙子丁丑戊寅己卯庚辰辛巳"),
               0, gold);
    ring(69.5, 0.7, gold);
    // The twenty-four mountains, south (午) at the top.
    characters(62.0, 11.0, QStringLiteral("午丁未坤申庚酉辛戌乾亥壬子癸丑艮寅甲卯乙辰巽巳丙"), 0, brightGold);
    ring(54.5, 0.8, gold);
    // The eight trigram names of the later heaven order.
    characters(46.5, 11.0, QStringLiteral("離坤兌乾坎艮震巽"), 0, gold);
    ring(38.5, 0.8, gold);

    // The trigrams themselves.
    constexpr std::array<std::array<bool, 3>, 8> later = {{
        {true, false, true},   // Li, south
        {false, false, false}, // Kun
        {false, true, true},   // Dui
        {true, true, true},    // Qian
        {false, true, false},  // Kan, north
        {true, false, false},  // Gen
        {false, false, true},  // Zhen
        {true, true, false},   // Xun
    }};
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 45.0);
        for (int line = 0; line < 3; ++line) {
            const double y = -(34.0 - line * 4.2) * ss;  // outer line first
            const double half = (7.5 - line * 1.2) * ss;
            p.setPen(Qt::NoPen);
            p.setBrush(gold);
            if (later[std::size_t(i)][std::size_t(line)]) {
                p.drawRect(QRectF(-half, y, 2 * half, 2.4 * ss));
            } else {
                p.drawRect(QRectF(-half, y, half - 1.6 * ss, 2.4 * ss));
                p.drawRect(QRectF(1.6 * ss, y, half - 1.6 * ss, 2.4 * ss));
            }
        }
        p.restore();
    }
    ring(21.0, 0.8, gold);
    ring(14.0, 0.6, darkGold);

    // The heaven pool with its needle along the cut.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x24, 0x10));
    p.drawEllipse(c, 12.5 * ss, 12.5 * ss);
    ring(12.5, 0.8, brightGold);
    p.setBrush(red);
    p.drawRect(QRectF(0, c.y() - 11.0 * ss, 1.6 * ss, 22.0 * ss));
    p.setBrush(brightGold);
    p.drawEllipse(c, 2.2 * ss, 2.2 * ss);
    p.end();

    const QImage small = hi.scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    // 256 colours: black through the golds, then the reds of the needle.
    QList<QRgb> table;
    for (int i = 0; i < 224; ++i) {
        const double t = i / 223.0;
        const QColor a(0x00, 0x00, 0x00), m(0x8B, 0x6B, 0x1E), b(0xFF, 0xE0, 0x80);
        const QColor& from = t < 0.6 ? a : m;
        const QColor& to = t < 0.6 ? m : b;
        const double u = t < 0.6 ? t / 0.6 : (t - 0.6) / 0.4;
        table.append(qRgb(int(from.red() + (to.red() - from.red()) * u),
                          int(from.green() + (to.green() - from.green()) * u),
                          int(from.blue() + (to.blue() - from.blue()) * u)));
    }
    for (int i = 0; i < 32; ++i) {
        const double u = i / 31.0;
        table.append(qRgb(int(0x30 + (0xC0 - 0x30) * u), int(0x10 + (0x30 - 0x10) * u), int(0x08 + (0x20 - 0x08) * u)));
    }
    return small.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

// ---------------------------------------------------------------- output

struct Drawn {
    QString name;
    QImage image;  // indexed
    int bits;
};

// Each picture four times enlarged with its actual size beside it, in rows
// that begin anew with each kind of picture.
QImage ContactSheet(const std::vector<Drawn>& all)
{
    constexpr int zoom = 4, pad = 12, label = 16, maxWidth = 2400;
    struct Placed {
        const Drawn* drawn;
        QPoint at;
    };
    std::vector<Placed> placed;
    int x = pad, y = pad, rowHeight = 0, width = 0;
    QString kind;
    for (const Drawn& d : all) {
        const int w = d.image.width() * (zoom + 1) + 4, h = d.image.height() * zoom + label;
        const QString k = d.name.left(2);
        if (x + w > maxWidth || (!kind.isEmpty() && k != kind)) {
            x = pad;
            y += rowHeight + pad;
            rowHeight = 0;
        }
        kind = k;
        placed.push_back({&d, QPoint(x, y)});
        x += w + pad;
        rowHeight = std::max(rowHeight, h);
        width = std::max(width, x);
    }
    QImage sheet(width, y + rowHeight + pad, QImage::Format_RGB32);
    sheet.fill(QColor(0x40, 0x40, 0x48));
    QPainter p(&sheet);
    p.setPen(Qt::white);
    for (const auto& [d, at] : placed) {
        const QImage& img = d->image;
        p.drawText(at.x(), at.y() + 12, d->name);
        p.drawImage(at + QPoint(0, label), img.convertToFormat(QImage::Format_RGB32).scaled(img.size() * zoom));
        p.drawImage(at + QPoint(img.width() * zoom + 4, label), img);
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_pictures OUTPUT_DIR CONTACT_SHEET.png\n");
        return 2;
    }
    if (!QFontDatabase::families().contains(QString::fromLatin1(CjkFamily))) {
        std::fprintf(stderr, "font %s missing: apt-get install fonts-wqy-zenhei\n", CjkFamily);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));

    std::vector<Drawn> all;
    const auto glyph = [](std::string_view g) { return QString::fromUtf8(g.data(), qsizetype(g.size())); };
    const auto name = [](std::string_view n) { return QString::fromLatin1(n.data(), qsizetype(n.size())); };
    QStringList characters;
    for (const korvilen::GanRow& g : korvilen::GanTable) characters.append(glyph(g.glyph));
    for (const korvilen::ZhiRow& z : korvilen::ZhiTable) characters.append(glyph(z.glyph));
    const int characterSize = CharacterPixelSize(characters);
    for (const korvilen::GanRow& g : korvilen::GanTable)
        all.push_back({name(g.picture), ToVga(CharacterPicture(glyph(g.glyph), characterSize)), 4});
    for (const korvilen::ZhiRow& z : korvilen::ZhiTable)
        all.push_back({name(z.picture), ToVga(CharacterPicture(glyph(z.glyph), characterSize)), 4});
    for (const korvilen::GuaRow& row : korvilen::GuaTable)
        all.push_back({name(row.trigramPicture), ToVga(TrigramPicture(TrigramLines(row.trigramGlyph))), 4});
    for (const korvilen::GuaRow& row : korvilen::GuaTable)
        all.push_back({name(row.directionPicture), ToVga(DirectionPicture(row)), 4});
    all.push_back({QStringLiteral("ABOUT"), CompassPicture(), 8});

    for (const auto& d : all) {
        QFile f(out.filePath(d.name + QStringLiteral(".bmp")));
        if (!f.open(QIODevice::WriteOnly) || f.write(BitmapFile(d.image, d.bits)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    if (!ContactSheet(all).save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
