#include "chart_page_paint.h"

#include "birth_time/format.h"
#include "calculation/chart_text.h"
#include "calculation/years_text.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvilen::ui {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

constexpr qreal MarginMm = 15;

// ---------------------------------------------------------------- inks and fonts

// The elements' colours on white paper, by Element: the window's where they
// read in small print; Earth a yellow-brown, apart from Fire's red (the
// window's maroon is nearly that red on paper); Metal, white on the window's
// grey, a dark steel grey. The tint is a light ground of the same hue.
struct InkRow {
    QRgb ink;
    QRgb tint;
};
constexpr std::array<InkRow, 5> InkTable{{
    {0x1E7B1E, 0xE4F1E4},  // Wood
    {0xCC1A1A, 0xFBE4E4},  // Fire
    {0x8A5A12, 0xF5ECDB},  // Earth
    {0x56616E, 0xE9ECF0},  // Metal
    {0x111111, 0xE8E8E8},  // Water
}};

QColor Ink(Element e) { return QColor(InkTable[static_cast<std::size_t>(e)].ink); }
QColor Tint(Element e) { return QColor(InkTable[static_cast<std::size_t>(e)].tint); }

// The ink of a text the window colours with an element's colour.
QColor InkOf(Colour c) {
    for (std::size_t e = 0; e < ElementTable.size(); ++e)
        if (ElementTable[e].colour == c) return Ink(static_cast<Element>(e));
    return QColor(QRgb(Rgb(c)));
}

const QColor RuleGrey(0xB4, 0xB4, 0xB4);
const QColor HeadGround(0xF0, 0xF0, 0xF0);
const QColor Muted(0x4A, 0x4A, 0x4A);
// Today's luck pillar and year, as the years page marks them on screen.
const QColor NowGround(0xFF, 0xF2, 0xB8);
const QColor Favourable(0x1E, 0x7B, 0x1E);
const QColor FavourableGround(0xE4, 0xF1, 0xE4);
const QColor Unfavourable(0xB0, 0x1E, 0x1E);
const QColor UnfavourableGround(0xF8, 0xE3, 0xE3);

// A pen for rules and frames: a line ends where it is drawn to, not half
// its width beyond (the margins stay clear).
QPen Stroke(const QColor& colour, qreal width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QStringList CjkFamilies() {
    return {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
            QStringLiteral("AR PL UMing CN"), QStringLiteral("Droid Sans Fallback")};
}

QFont FontOf(QStringList families, qreal points, bool bold) {
    QFont f(families.front());
    f.setFamilies(families);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    // The same line breaks on every device: no hinting to a device's pixels.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Russian in Liberation Sans, a Chinese character among it in a CJK font.
QFont TextFont(qreal points, bool bold = false) {
    return FontOf(QStringList{QStringLiteral("Liberation Sans")} + CjkFamilies(), points, bold);
}
// The large characters of the pillars: a CJK font first.
QFont GlyphFont(qreal points) { return FontOf(CjkFamilies() << QStringLiteral("Liberation Sans"), points, false); }

// ---------------------------------------------------------------- text

// A text with some stretches in an ink or bold; Break() starts a new line.
class Rich {
public:
    Rich() = default;
    explicit Rich(const QString& s, std::optional<QColor> ink = std::nullopt, bool bold = false) { Add(s, ink, bold); }
    Rich& Add(const QString& s, std::optional<QColor> ink = std::nullopt, bool bold = false) {
        if (ink || bold) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(text_.size());
            range.length = static_cast<int>(s.size());
            if (ink) range.format.setForeground(*ink);
            if (bold) range.format.setFontWeight(QFont::Bold);
            formats_ << range;
        }
        text_ += s;
        return *this;
    }
    Rich& Add(std::string_view s, std::optional<QColor> ink = std::nullopt, bool bold = false) {
        return Add(Q(s), ink, bold);
    }
    Rich& Break() {
        if (!text_.isEmpty()) text_ += QChar::LineSeparator;
        return *this;
    }
    const QString& Text() const noexcept { return text_; }
    const QList<QTextLayout::FormatRange>& Formats() const noexcept { return formats_; }

private:
    QString text_;
    QList<QTextLayout::FormatRange> formats_;
};

// A text laid out on a device in a width: lines wrap between words, and
// inside a word wider than the whole width (a long name without spaces).
class Paragraph {
public:
    Paragraph(QPaintDevice* device, const Rich& rich, const QFont& font, qreal width,
              Qt::Alignment align = Qt::AlignLeft)
        : layout_(std::make_shared<QTextLayout>(rich.Text(), font, device)) {
        QTextOption option(align);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout_->setTextOption(option);
        layout_->setFormats(rich.Formats());
        layout_->beginLayout();
        for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
            line.setLineWidth(std::max<qreal>(width, 1));
            line.setPosition(QPointF(0, height_));
            height_ += line.height();
        }
        layout_->endLayout();
    }

    qreal Height() const noexcept { return height_; }
    int LineCount() const { return layout_->lineCount(); }
    QRectF LineRect(int i) const { return layout_->lineAt(i).rect(); }

    void Draw(QPainter& p, QPointF at, const QColor& ink = Qt::black) const {
        p.setPen(ink);
        layout_->draw(&p, at);
    }
    // Only line i, with its top at `at`.
    void DrawLine(QPainter& p, QPointF at, int i, const QColor& ink = Qt::black) const {
        p.setPen(ink);
        layout_->lineAt(i).draw(&p, at - QPointF(0, LineRect(i).top()));
    }

private:
    std::shared_ptr<QTextLayout> layout_;
    qreal height_ = 0;
};

// ---------------------------------------------------------------- boxes and pages

// A piece of a page that is never split: its height and how to paint it
// with its top left corner at a point.
struct Box {
    qreal height = 0;
    std::function<void(QPainter&, QPointF)> paint;
};

// Boxes that belong together: a heading (and a table's column captions),
// kept with the first row and given again above the rows that go on on the
// next page; a whole block goes to the next page rather than be split.
struct Block {
    std::vector<Box> head;
    std::vector<Box> rows;
    bool whole = false;
};

struct Placed {
    const Box* box;
    qreal y;
};
using Pages = std::vector<std::vector<Placed>>;

qreal HeightOf(const std::vector<Box>& boxes) {
    qreal h = 0;
    for (const Box& b : boxes) h += b.height;
    return h;
}

// The blocks down the pages, a gap between two on a page. A box taller than
// a page has a page of its own.
Pages Paginate(const std::vector<Block>& blocks, qreal pageHeight, qreal gap) {
    Pages pages(1);
    qreal y = 0;
    const auto newPage = [&] {
        pages.emplace_back();
        y = 0;
    };
    const auto place = [&](const Box& b) {
        pages.back().push_back({&b, y});
        y += b.height;
    };
    for (const Block& block : blocks) {
        const qreal kept = HeightOf(block.head) +
                           (block.whole ? HeightOf(block.rows) : block.rows.empty() ? 0 : block.rows.front().height);
        if (y > 0) {
            if (y + gap + kept > pageHeight)
                newPage();
            else
                y += gap;
        }
        for (const Box& b : block.head) place(b);
        for (std::size_t i = 0; i < block.rows.size(); ++i) {
            const Box& row = block.rows[i];
            if (i > 0 && y + row.height > pageHeight) {
                newPage();
                for (const Box& b : block.head) place(b);
            }
            place(row);
        }
    }
    return pages;
}

// The device a page is laid out for: lengths in its pixels.
struct Sheet {
    QPaintDevice* device;
    qreal dpi;
    qreal width;  // inside the margins

    qreal Mm(qreal mm) const { return mm * dpi / 25.4; }
    std::shared_ptr<Paragraph> Para(const Rich& rich, const QFont& font, qreal w,
                                    Qt::Alignment align = Qt::AlignLeft) const {
        return std::make_shared<Paragraph>(device, rich, font, w, align);
    }
};

// A paragraph as boxes of one line each, so that a long one can go on on the
// next page.
std::vector<Box> LineBoxes(const Sheet& s, const Rich& rich, const QFont& font, QColor ink = Qt::black,
                           qreal indent = 0) {
    const auto para = s.Para(rich, font, s.width - indent);
    std::vector<Box> boxes;
    for (int i = 0; i < para->LineCount(); ++i)
        boxes.push_back({para->LineRect(i).height(), [para, i, ink, indent](QPainter& p, QPointF at) {
                             para->DrawLine(p, at + QPointF(indent, 0), i, ink);
                         }});
    return boxes;
}

Box Heading(const Sheet& s, const QString& text, qreal points = 11) {
    const auto para = s.Para(Rich(text, std::nullopt, true), TextFont(points, true), s.width);
    const qreal below = s.Mm(1.2);
    return {para->Height() + below, [para](QPainter& p, QPointF at) { para->Draw(p, at); }};
}

Box Space(qreal height) {
    return {height, [](QPainter&, QPointF) {}};
}

// ---------------------------------------------------------------- tables

// A cell: its text, and a large character in a box on its left.
struct Cell {
    Rich text;
    QString glyph;
    Element element = Element::Water;
};

enum class RowLook { Head, Body, Now };

// A table row; `widths` add up to the sheet's width. Each cell is padded, the
// row ruled below; the head row and today's row on a ground of their own.
Box TableRow(const Sheet& s, const std::vector<qreal>& widths, std::vector<Cell> cells, const QFont& font,
             RowLook look, Qt::Alignment align = Qt::AlignLeft) {
    const qreal padX = s.Mm(1.1), padY = s.Mm(0.8), glyphSide = s.Mm(10.5), glyphGap = s.Mm(1.3);
    std::vector<std::shared_ptr<Paragraph>> paras;
    qreal height = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const bool glyph = !cells[i].glyph.isEmpty();
        const qreal w = widths[i] - 2 * padX - (glyph ? glyphSide + glyphGap : 0);
        paras.push_back(s.Para(cells[i].text, font, w, align));
        height = std::max(height, std::max(paras.back()->Height(), glyph ? glyphSide : 0));
    }
    height += 2 * padY;
    qreal total = 0;
    for (const qreal w : widths) total += w;
    return {height, [=, &s](QPainter& p, QPointF at) {
                const QRectF row(at, QSizeF(total, height));
                if (look == RowLook::Head) p.fillRect(row, HeadGround);
                if (look == RowLook::Now) p.fillRect(row, NowGround);
                qreal x = at.x();
                for (std::size_t i = 0; i < cells.size(); ++i) {
                    QPointF text(x + padX, at.y() + padY);
                    if (!cells[i].glyph.isEmpty()) {
                        const QRectF box(text, QSizeF(glyphSide, glyphSide));
                        p.setPen(Stroke(Ink(cells[i].element), s.Mm(0.3)));
                        p.setBrush(Tint(cells[i].element));
                        p.drawRoundedRect(box, s.Mm(1), s.Mm(1));
                        p.setFont(GlyphFont(22));
                        p.drawText(box, Qt::AlignCenter, cells[i].glyph);
                        p.setBrush(Qt::NoBrush);
                        // The texts beside the character, on its middle.
                        text += QPointF(glyphSide + glyphGap, std::max<qreal>(0, (glyphSide - paras[i]->Height()) / 2));
                    }
                    paras[i]->Draw(p, text);
                    x += widths[i];
                }
                p.setPen(Stroke(look == RowLook::Head ? Muted : RuleGrey, s.Mm(look == RowLook::Head ? 0.3 : 0.15)));
                p.drawLine(row.bottomLeft(), row.bottomRight());
            }};
}

// Columns as parts of the sheet's width.
std::vector<qreal> Widths(const Sheet& s, std::initializer_list<qreal> parts) {
    qreal sum = 0;
    for (const qreal part : parts) sum += part;
    std::vector<qreal> widths;
    for (const qreal part : parts) widths.push_back(s.width * part / sum);
    return widths;
}

std::vector<Cell> HeadCells(const QStringList& captions) {
    std::vector<Cell> cells;
    for (const QString& c : captions) cells.push_back({Rich(c), {}, Element::Water});
    return cells;
}

// ---------------------------------------------------------------- the chart's words

const GanRow& GanOf(int gan) { return GanTable[static_cast<std::size_t>(gan - 1)]; }
const ZhiRow& ZhiOf(int zhi) { return ZhiTable[static_cast<std::size_t>(zhi - 1)]; }

// "ян-Дерево": a stem's or branch's polarity and element in words.
QString PolarityElement(int n, Element e) {
    return (PolarityOf(n) == Polarity::Yang ? QStringLiteral("ян-") : QStringLiteral("инь-")) + Q(Describe(e).word);
}

// "庚辰 Гэн-Чэнь", each character in its element's ink.
Rich PillarRich(Pillar p) {
    Rich r;
    r.Add(GanOf(p.gan).glyph, Ink(GanOf(p.gan).element), true);
    r.Add(ZhiOf(p.zhi).glyph, Ink(ZhiOf(p.zhi).element), true);
    std::string name;
    AppendPillarName(name, p);
    r.Add(QStringLiteral(" ") + Q(name));
    return r;
}

// "戊 У — Прямая печать (正印)", one line a stem, the character in its ink.
Rich HiddenRich(std::span<const HiddenStem> hidden) {
    Rich r;
    for (const HiddenStem& h : hidden) {
        r.Break();
        r.Add(GanOf(h.gan).glyph, Ink(GanOf(h.gan).element), true);
        r.Add(QStringLiteral(" ") + Q(NameOf(GanOf(h.gan).label)) + QStringLiteral(" — ")).Add(TermText(Describe(h.god)));
    }
    return r;
}

// A row caption: the Russian words, then the characters of the term.
Rich Caption(std::string_view ru, std::string_view hanzi = {}) {
    Rich r(Q(ru), std::nullopt, true);
    if (!hanzi.empty()) r.Add(QStringLiteral(" ")).Add(hanzi, Muted);
    return r;
}

QString DateText(std::chrono::year_month_day d) {
    TextBuffer t;
    FormatDate(t, d);
    return Q(t.view());
}

const QString Now = QStringLiteral("сейчас");

// ---------------------------------------------------------------- the blocks

Block HeaderBlock(const Sheet& s, const paper::ChartPage& page) {
    Block b;
    const QFont body = TextFont(9.5);
    b.rows.push_back(Heading(s, QStringLiteral("Карта рождения"), 18));
    if (!page.cardName.empty())
        for (Box& line : LineBoxes(s, Rich(Q(page.cardName)), TextFont(14, true))) b.rows.push_back(std::move(line));
    b.rows.push_back(Space(s.Mm(1)));

    const ChartInput& in = page.input;
    std::string date;
    birth_time::AppendDate(date, std::chrono::year{static_cast<int>(in.year)} / std::chrono::month{in.month} /
                                     std::chrono::day{in.day});
    Rich birth;
    birth.Add(QStringLiteral("Дата рождения: "), std::nullopt, true).Add(date);
    birth.Add(QStringLiteral("     Время рождения: "), std::nullopt, true).Add(HourListTexts[in.hour - 1]);
    birth.Add(QStringLiteral("     Пол: "), std::nullopt, true)
        .Add(in.sex == 1 ? QStringLiteral("мужской") : QStringLiteral("женский"));
    for (Box& line : LineBoxes(s, birth, body)) b.rows.push_back(std::move(line));

    // A birth given as a clock time at a place: the clock time, the place,
    // the zone's time and the correction's result, one after another as the
    // lines have room; the notes on them. (The copied text has every step.)
    const QFont small = TextFont(8);
    if (page.birthTime) {
        b.rows.push_back(Space(s.Mm(0.8)));
        constexpr std::array<std::string_view, 5> shown{"Дата и время по часам", "Место", "Часовой пояс",
                                                        "Истинное солнечное время", "Для карты"};
        Rich steps;
        for (const birth_time::Step& step : birth_time::Steps(*page.birthTime)) {
            if (std::ranges::find(shown, step.caption) == shown.end()) continue;
            if (!steps.Text().isEmpty()) steps.Add(QStringLiteral("    "));
            steps.Add(Q(step.caption) + QStringLiteral(": "), std::nullopt, true).Add(step.value);
        }
        for (Box& line : LineBoxes(s, steps, small)) b.rows.push_back(std::move(line));
        for (const birth_time::Note& note : page.birthTime->notes)
            for (Box& line : LineBoxes(s, Rich(QStringLiteral("Примечание: "), std::nullopt, true).Add(note.text), small, Muted))
                b.rows.push_back(std::move(line));
    }

    // The lunar and the solar year, each in its element's ink.
    b.rows.push_back(Space(s.Mm(1.2)));
    const std::vector<qreal> widths = Widths(s, {0.34, 0.66});
    for (const auto& [caption, w] : {std::pair{"Китайский лунный календарь:", WidgetId::Label_YLunarAnimal},
                                     std::pair{"Китайский солнечный календарь:", WidgetId::Label_YSolarAnimal}}) {
        const auto c = s.Para(Rich(QString::fromUtf8(caption), std::nullopt, true), body, widths[0]);
        const auto v = s.Para(Rich(Q(page.view[w].text), InkOf(page.view[w].colour), true), body, widths[1]);
        b.rows.push_back({std::max(c->Height(), v->Height()), [=](QPainter& p, QPointF at) {
                              c->Draw(p, at);
                              v->Draw(p, at + QPointF(widths[0], 0));
                          }});
    }
    return b;
}

// The four pillars in the window's order (hour, day, month, year).
Block PillarsBlock(const Sheet& s, const paper::ChartPage& page) {
    Block b;
    b.whole = true;
    const std::vector<qreal> widths = Widths(s, {1.0, 1, 1, 1, 1});
    const QFont font = TextFont(8);
    b.head.push_back(Heading(s, QStringLiteral("Четыре столпа")));

    std::vector<Cell> head{{}};
    for (const std::string_view caption : PillarCaptions) head.push_back({Rich(Q(caption), std::nullopt, true), {}, {}});
    b.rows.push_back(TableRow(s, widths, head, TextFont(10, true), RowLook::Head, Qt::AlignCenter));

    // The window's labels of the pillars, in the order of PillarPlace.
    constexpr std::array<std::pair<WidgetId, WidgetId>, 4> labels{{
        {WidgetId::Label_HourGan, WidgetId::Label_HourZhi},
        {WidgetId::Label_DayGan, WidgetId::Label_DayZhi},
        {WidgetId::Label_Mgan, WidgetId::Label_Mzhi},
        {WidgetId::Label_YSolarGan, WidgetId::Label_YSolarZhi},
    }};
    const auto row = [&](const Rich& caption, auto cellOf) {
        std::vector<Cell> cells{{caption, {}, {}}};
        for (std::size_t i = 0; i < page.detail.pillars.size(); ++i) cells.push_back(cellOf(i, page.detail.pillars[i]));
        b.rows.push_back(TableRow(s, widths, std::move(cells), font, RowLook::Body));
    };
    row(Caption("Небесный ствол"), [&](std::size_t i, const PillarDetail& p) {
        const GanRow& gan = GanOf(p.gan);
        Rich text;
        text.Add(page.view[labels[i].first].text, std::nullopt, true).Break().Add(PolarityElement(p.gan, gan.element));
        return Cell{text, Q(gan.glyph), gan.element};
    });
    row(Caption("Божество ствола", TenGodsTerm.hanzi), [](std::size_t, const PillarDetail& p) {
        return Cell{Rich(Q(TermText(p.stemGod ? Describe(*p.stemGod) : DayMaster)), std::nullopt, !p.stemGod), {}, {}};
    });
    row(Caption("Земная ветвь"), [&](std::size_t i, const PillarDetail& p) {
        const ZhiRow& zhi = ZhiOf(p.zhi);
        Rich text;
        text.Add(page.view[labels[i].second].text, std::nullopt, true).Break().Add(PolarityElement(p.zhi, zhi.element));
        return Cell{text, Q(zhi.glyph), zhi.element};
    });
    row(Caption(HiddenStemsTerm.ru, HiddenStemsTerm.hanzi),
        [](std::size_t, const PillarDetail& p) { return Cell{HiddenRich(p.Hidden()), {}, {}}; });
    row(Caption("Стадия жизни ствола дня", LifeStagesTerm.hanzi),
        [](std::size_t, const PillarDetail& p) { return Cell{Rich(Q(TermText(Describe(p.stage)))), {}, {}}; });
    row(Caption(NayinTerm.ru, NayinTerm.hanzi), [](std::size_t, const PillarDetail& p) {
        return Cell{Rich(Q(TermText(p.nayin.name)), Ink(p.nayin.element)), {}, {}};
    });
    return b;
}

// A trigram as three lines, broken for yin: its sign U+2630..U+2637 counts
// the broken lines as bits, the top line the lowest.
void DrawTrigram(QPainter& p, const QRectF& box, std::string_view sign, const QColor& ink) {
    const QString glyph = Q(sign);
    if (glyph.size() != 1) return;
    const int bits = glyph.front().unicode() - 0x2630;
    if (bits < 0 || bits > 7) return;
    const qreal bar = box.height() / 5;
    for (int line = 0; line < 3; ++line) {
        const QRectF r(box.left(), box.top() + line * 2 * bar, box.width(), bar);
        if ((bits >> line) & 1) {
            const qreal half = box.width() * 0.42;
            p.fillRect(QRectF(r.left(), r.top(), half, bar), ink);
            p.fillRect(QRectF(r.right() - half, r.top(), half, bar), ink);
        } else {
            p.fillRect(r, ink);
        }
    }
}

// Three columns: the balance of the elements and of yin and yang; the
// personal element; the Gua number, trigram and the eight directions. Under
// the first two, the relations among the chart's own pillars.
Block ReadingsBlock(const Sheet& s, const paper::ChartPage& page) {
    const qreal gap = s.Mm(5);
    const qreal column = (s.width - 2 * gap) / 3;
    const QFont font = TextFont(8.5), heading = TextFont(11, true);
    const Sheet columnSheet{s.device, s.dpi, column};
    const Sheet twoColumns{s.device, s.dpi, 2 * column + gap};
    const CollectingView& v = page.view;

    // The balance: a bar of eight parts for each element, then yin and yang.
    struct Bar {
        std::shared_ptr<Paragraph> label, count;
        qreal share;
        QColor fill, edge;
    };
    const qreal labelWidth = s.Mm(14), countWidth = s.Mm(8), barHeight = s.Mm(2.8), rowHeight = s.Mm(4.5);
    std::vector<Bar> bars;
    const auto bar = [&](const QString& label, int count, QColor fill, QColor edge) {
        bars.push_back({columnSheet.Para(Rich(label), font, labelWidth),
                        columnSheet.Para(Rich(QStringLiteral("%1/8").arg(count)), font, countWidth, Qt::AlignRight),
                        count / 8.0, fill, edge});
    };
    for (std::size_t e = 0; e < ElementTable.size(); ++e)
        bar(Q(ElementTable[e].word), page.balance.elements[e], Ink(static_cast<Element>(e)), Ink(static_cast<Element>(e)));
    bar(QStringLiteral("Инь"), page.balance.yin, QColor(0x33, 0x33, 0x33), QColor(0x33, 0x33, 0x33));
    bar(QStringLiteral("Ян"), page.balance.yang, Qt::white, QColor(0x33, 0x33, 0x33));
    const auto balanceHead = columnSheet.Para(Rich(QStringLiteral("Стихии, инь и ян"), std::nullopt, true), heading, column);
    const qreal barsTop = balanceHead->Height() + s.Mm(0.5);
    const qreal balanceHeight = barsTop + rowHeight * static_cast<qreal>(bars.size());

    // The personal element, its stage and its five relations.
    const auto elementHead = columnSheet.Para(Rich(QStringLiteral("Стихия личности"), std::nullopt, true), heading, column);
    Rich personal;
    personal.Add(v[WidgetId::Label_Element].text, InkOf(v[WidgetId::Label_Element].colour), true)
        .Add(QStringLiteral(" "))
        .Add(v[WidgetId::Label_Elstad].text, InkOf(v[WidgetId::Label_Elstad].colour));
    for (const WidgetId w : {WidgetId::Label_E1, WidgetId::Label_E2, WidgetId::Label_E3, WidgetId::Label_E4, WidgetId::Label_E5})
        personal.Break().Add(v[w].text);
    const auto personalText = columnSheet.Para(personal, font, column);
    const qreal personalTop = elementHead->Height() + s.Mm(0.5);
    const qreal elementHeight = personalTop + personalText->Height();

    // The chart's own relations, one a line.
    const auto relationsHead = twoColumns.Para(Rich(QStringLiteral("Отношения в карте"), std::nullopt, true), heading, twoColumns.width);
    Rich relationLines;
    if (page.years.relations.empty()) relationLines.Add(QStringLiteral("Отношений нет"));
    for (const Relation& r : page.years.relations) {
        std::string text;
        AppendChartRelationText(text, r);
        relationLines.Break().Add(text);
    }
    const auto relationsText = twoColumns.Para(relationLines, font, twoColumns.width);
    const qreal relationsTop = std::max(balanceHeight, elementHeight) + s.Mm(3);
    const qreal leftHeight = relationsTop + relationsHead->Height() + s.Mm(0.5) + relationsText->Height();

    // The Gua: the number and the trigram, the directions as a square of
    // nine with the centre empty, north at the top as on the window's
    // picture, and the directions in words by their numbers.
    const GuaRow& gua = page.gua;
    const auto guaHead = columnSheet.Para(Rich(QStringLiteral("Гуа и направления"), std::nullopt, true), heading, column);
    const qreal trigramSide = s.Mm(8);
    Rich guaText;
    guaText.Add(QStringLiteral("Число Гуа: "), std::nullopt, true).Add(v[WidgetId::Label_Gua].text);
    guaText.Break().Add(QStringLiteral("Триграмма: "), std::nullopt, true).Add(v[WidgetId::Label_Bagua].text);
    const auto guaLines = columnSheet.Para(guaText, font, column - trigramSide - s.Mm(2));
    const qreal linesTop = guaHead->Height() + s.Mm(0.5);
    const qreal gridTop = linesTop + std::max(guaLines->Height(), trigramSide * 0.8) + s.Mm(1.5);
    const qreal cellWidth = column / 3, cellHeight = s.Mm(11);
    struct Square {
        std::shared_ptr<Paragraph> text;
        DirectionSquare square;
    };
    std::vector<Square> squares;
    for (std::size_t c = 0; c < CompassTable.size(); ++c) {
        const DirectionSquare& sq = gua.squares[c];
        Rich t;
        t.Add(CompassTable[c].letters, std::nullopt, true)
            .Add(QStringLiteral(" %1%2").arg(QChar(sq.favourable ? u'+' : u'−')).arg(sq.rank),
                 sq.favourable ? Favourable : Unfavourable, true)
            .Break()
            .Add(CompassTable[c].word);
        squares.push_back({columnSheet.Para(t, TextFont(7), cellWidth - s.Mm(1), Qt::AlignHCenter), sq});
    }
    // "1 — юго-восток, 2 — восток, ...": the directions by their numbers.
    const auto inWords = [&gua](bool favourable) {
        std::string words;
        int rank = 1;
        for (const Compass c : Directions(gua, favourable)) {
            if (rank > 1) words += ", ";
            words += std::to_string(rank++) + " — ";
            words += CompassTable[static_cast<std::size_t>(c)].word;
        }
        return words;
    };
    Rich legend;
    legend.Add(QStringLiteral("Благоприятные: "), Favourable, true).Add(inWords(true));
    legend.Break().Add(QStringLiteral("Неблагоприятные: "), Unfavourable, true).Add(inWords(false));
    const auto legendText = columnSheet.Para(legend, TextFont(7.5), column);
    const qreal legendTop = gridTop + 3 * cellHeight + s.Mm(1.2);
    const qreal guaHeight = legendTop + legendText->Height();

    Block b;
    b.whole = true;
    b.rows.push_back({std::max(leftHeight, guaHeight), [=, &s](QPainter& p, QPointF at) {
                          balanceHead->Draw(p, at);
                          const qreal track = column - labelWidth - countWidth - s.Mm(1.5);
                          for (std::size_t i = 0; i < bars.size(); ++i) {
                              const Bar& br = bars[i];
                              const QPointF row = at + QPointF(0, barsTop + rowHeight * static_cast<qreal>(i));
                              br.label->Draw(p, row);
                              const QRectF whole(row.x() + labelWidth, row.y() + (rowHeight - barHeight) / 2 - s.Mm(0.4),
                                                 track, barHeight);
                              p.setPen(Stroke(RuleGrey, s.Mm(0.15)));
                              p.setBrush(Qt::NoBrush);
                              p.drawRect(whole);
                              if (br.share > 0) {
                                  p.setPen(Stroke(br.edge, s.Mm(0.25)));
                                  p.setBrush(br.fill);
                                  p.drawRect(QRectF(whole.topLeft(), QSizeF(track * br.share, barHeight)));
                                  p.setBrush(Qt::NoBrush);
                              }
                              br.count->Draw(p, row + QPointF(column - countWidth, 0));
                          }

                          const QPointF middle = at + QPointF(column + gap, 0);
                          elementHead->Draw(p, middle);
                          personalText->Draw(p, middle + QPointF(0, personalTop));

                          relationsHead->Draw(p, at + QPointF(0, relationsTop));
                          relationsText->Draw(p, at + QPointF(0, relationsTop + relationsHead->Height() + s.Mm(0.5)));

                          const QPointF r = at + QPointF(2 * (column + gap), 0);
                          guaHead->Draw(p, r);
                          guaLines->Draw(p, r + QPointF(0, linesTop));
                          DrawTrigram(p, QRectF(r + QPointF(column - trigramSide, linesTop), QSizeF(trigramSide, trigramSide * 0.8)),
                                      gua.trigramGlyph, Qt::black);
                          // Squares row by row: NW N NE, W (centre) E, SW S SE.
                          std::size_t c = 0;
                          for (int cell = 0; cell < 9; ++cell) {
                              const QRectF box(r.x() + cellWidth * (cell % 3), r.y() + gridTop + cellHeight * (cell / 3),
                                               cellWidth, cellHeight);
                              if (cell == 4) {
                                  p.setPen(Stroke(Muted, s.Mm(0.25)));
                                  p.drawRect(box);
                                  const qreal side = std::min(box.width(), box.height()) * 0.5;
                                  DrawTrigram(p, QRectF(box.center() - QPointF(side / 2, side * 0.4), QSizeF(side, side * 0.8)),
                                              gua.trigramGlyph, Muted);
                                  continue;
                              }
                              const Square& sq = squares[c++];
                              p.setPen(Stroke(sq.square.favourable ? Favourable : Unfavourable, s.Mm(0.25)));
                              p.setBrush(sq.square.favourable ? FavourableGround : UnfavourableGround);
                              p.drawRect(box);
                              p.setBrush(Qt::NoBrush);
                              sq.text->Draw(p, QPointF(box.left() + s.Mm(0.5), box.center().y() - sq.text->Height() / 2));
                          }
                          legendText->Draw(p, r + QPointF(0, legendTop));
                      }});
    return b;
}

Block LuckBlock(const Sheet& s, const paper::ChartPage& page) {
    Block b;
    b.whole = true;  // eight short rows: not worth a table's head again
    const ChartYears& y = page.years;
    b.head.push_back(Heading(s, QStringLiteral("Столпы удачи")));
    const QString start = Q(LuckStartInDaysText(y.luckStart));
    Rich note;
    note.Add(QStringLiteral("Возраст — по числу месяца рождения, как в главном окне; возраст по дням и даты — "
                            "от начала по дням: "));
    note.Add(start, std::nullopt, true);
    for (Box& line : LineBoxes(s, note, TextFont(8), Muted)) b.head.push_back(std::move(line));
    b.head.push_back(Space(s.Mm(1)));

    const std::vector<qreal> widths = Widths(s, {1.05, 0.85, 1.45, 2.25, 2.05, 2.75});
    const QFont font = TextFont(8.5);
    b.head.push_back(TableRow(s, widths,
                              HeadCells({QStringLiteral("№"), QStringLiteral("Возраст"), QStringLiteral("Возраст по дням"),
                                         QStringLiteral("Даты"), QStringLiteral("Столп"), QStringLiteral("Божество ствола")}),
                              TextFont(8, true), RowLook::Head));
    for (const DatedLuckPillar& l : y.luck) {
        const bool now = l.index == page.luckNow;
        Rich number(QString::number(l.index), std::nullopt, true);
        if (now) number.Add(QStringLiteral(" ") + Now, std::nullopt, true);
        const auto age = paper::WindowAge(page, l.index);
        std::vector<Cell> cells{
            {number, {}, {}},
            {Rich(age ? QString::number(*age) : QString()), {}, {}},
            {Rich(Q(LuckAgeText(l))), {}, {}},
            {Rich(Q(LuckDatesText(l))), {}, {}},
            {PillarRich(l.pillar), {}, {}},
            {Rich(Q(TermText(Describe(l.stemGod)))), {}, {}},
        };
        b.rows.push_back(TableRow(s, widths, std::move(cells), now ? TextFont(8.5, true) : font,
                                  now ? RowLook::Now : RowLook::Body));
    }
    return b;
}

Block YearsBlock(const Sheet& s, const paper::ChartPage& page) {
    Block b;
    const YearRange span = page.span;
    b.head.push_back(Heading(s, span.first == span.last ? QStringLiteral("Год %1").arg(span.first)
                                                        : QStringLiteral("Годы %1—%2").arg(span.first).arg(span.last)));
    for (Box& line : LineBoxes(s,
                               Rich(QStringLiteral("Год начинается с начала весны. Столп удачи — тот, что действует в "
                                                   "первый день года, и тот, что начинается в течение года.")),
                               TextFont(8.5), Muted))
        b.head.push_back(std::move(line));
    b.head.push_back(Space(s.Mm(1)));
    // The hidden stems of each year stay in the window: here the relations
    // take their room, most of them on a line each.
    const std::vector<qreal> widths = Widths(s, {1.75, 1.55, 1.6, 1.2, 5.6});
    b.head.push_back(TableRow(s, widths,
                              HeadCells({QStringLiteral("Год, начало"), QStringLiteral("Столп"), QStringLiteral("Божество ствола"),
                                         QStringLiteral("Столп удачи"), QStringLiteral("Отношения с картой и столпом удачи")}),
                              TextFont(8, true), RowLook::Head));
    for (const YearReading& y : page.yearsShown) {
        const bool now = page.yearNow == y.year;
        Rich year(QString::number(y.year), std::nullopt, true);
        std::string start;
        AppendYearStart(start, y.start);
        year.Break().Add(start);
        if (now) year.Break().Add(Now, std::nullopt, true);
        Rich relations;
        if (y.relations.empty()) relations.Add(QStringLiteral("нет"));
        for (const Relation& r : y.relations) {
            std::string text;
            AppendRelationText(text, r, y.luck, y.nextLuck);
            relations.Break().Add(text);
        }
        std::vector<Cell> cells{
            {year, {}, {}},
            {PillarRich(y.pillar), {}, {}},
            {Rich(Q(TermText(Describe(y.stemGod)))), {}, {}},
            {Rich(Q(LuckInForceText(page.years, y))), {}, {}},
            {relations, {}, {}},
        };
        b.rows.push_back(TableRow(s, widths, std::move(cells), TextFont(7.5), now ? RowLook::Now : RowLook::Body));
    }
    return b;
}

// "Корвилен 1.0.0", "Дата печати: 15.05.2025", "стр. 1 из 2" on a rule.
qreal FooterHeight(const Sheet& s) { return s.Mm(6); }

void PaintFooter(QPainter& p, const Sheet& s, const QRectF& area, const paper::ChartPage& page, int number, int count) {
    p.setPen(Stroke(RuleGrey, s.Mm(0.2)));
    const qreal top = area.bottom() - FooterHeight(s);
    p.drawLine(QPointF(area.left(), top + s.Mm(1)), QPointF(area.right(), top + s.Mm(1)));
    const QFont font = TextFont(8);
    const qreal third = area.width() / 3;
    const QPointF at(area.left(), top + s.Mm(2));
    s.Para(Rich(QStringLiteral("Корвилен " KORVILEN_VERSION)), font, third)->Draw(p, at, Muted);
    s.Para(Rich(QStringLiteral("Дата печати: ") + DateText(page.today)), font, third, Qt::AlignHCenter)
        ->Draw(p, at + QPointF(third, 0), Muted);
    s.Para(Rich(QStringLiteral("стр. %1 из %2").arg(number).arg(count)), font, third, Qt::AlignRight)
        ->Draw(p, at + QPointF(2 * third, 0), Muted);
}

// The whole layout for a paper of `size` (inside the margins) on a device.
struct Layout {
    Sheet sheet;
    std::vector<Block> blocks;
    Pages pages;
};

// The area the layout fills: the page inside its margins, less half a
// millimetre all round, where a frame's line has the half of its width that
// lies outside the frame.
QRectF Inset(const QRectF& area, qreal dpi) {
    const qreal inset = 0.5 * dpi / 25.4;
    return area.adjusted(inset, inset, -inset, -inset);
}

std::unique_ptr<Layout> LayOut(QPaintDevice& device, QSizeF size, const paper::ChartPage& page) {
    auto layout = std::make_unique<Layout>(Layout{Sheet{&device, qreal(device.logicalDpiY()), size.width()}, {}, {}});
    const Sheet& s = layout->sheet;
    layout->blocks.push_back(HeaderBlock(s, page));
    layout->blocks.push_back(PillarsBlock(s, page));
    layout->blocks.push_back(ReadingsBlock(s, page));
    layout->blocks.push_back(LuckBlock(s, page));
    if (!page.yearsShown.empty()) layout->blocks.push_back(YearsBlock(s, page));
    layout->pages = Paginate(layout->blocks, size.height() - FooterHeight(s) - s.Mm(2), s.Mm(5));
    return layout;
}

// `area` is Inset: the one LayOut was given the size of.
void PaintPage(QPainter& p, const Layout& layout, std::size_t index, const QRectF& area, const paper::ChartPage& page) {
    p.setRenderHint(QPainter::Antialiasing);
    for (const Placed& placed : layout.pages[index]) placed.box->paint(p, area.topLeft() + QPointF(0, placed.y));
    PaintFooter(p, layout.sheet, area, page, static_cast<int>(index) + 1, static_cast<int>(layout.pages.size()));
}

QRectF PaintArea(QPagedPaintDevice& device) {
    return Inset(QRectF(QPointF(0, 0), device.pageLayout().paintRectPixels(device.logicalDpiY()).size()),
                 device.logicalDpiY());
}

}  // namespace

QPageLayout ChartPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm),
                       QPageLayout::Millimeter);
}

int ChartPageCount(QPagedPaintDevice& device, const paper::ChartPage& page) {
    return static_cast<int>(LayOut(device, PaintArea(device).size(), page)->pages.size());
}

void PaintChartPages(QPagedPaintDevice& device, const paper::ChartPage& page) {
    const QRectF area = PaintArea(device);
    const auto layout = LayOut(device, area.size(), page);
    QPainter p;
    if (!p.begin(&device)) throw std::runtime_error("Не удалось начать печать");
    for (std::size_t i = 0; i < layout->pages.size(); ++i) {
        if (i > 0 && !device.newPage()) throw std::runtime_error("Не удалось начать новую страницу");
        PaintPage(p, *layout, i, area, page);
    }
    if (!p.end()) throw std::runtime_error("Не удалось закончить печать");
}

QImage ChartPageImage(const paper::ChartPage& page, int dpi) {
    // From millimetres, rounded rather than cut: 210 mm at 200 dpi is 1654 pixels.
    const QPageLayout pageLayout = ChartPageLayout();
    const qreal scale = dpi / 25.4;
    const QRectF full = pageLayout.fullRect(QPageLayout::Millimeter);
    const QSize paper(qRound(full.width() * scale), qRound(full.height() * scale));
    const QRectF mm = pageLayout.paintRect(QPageLayout::Millimeter);
    const QRectF inside = Inset(QRectF(mm.topLeft() * scale, mm.size() * scale), dpi);
    const int band = dpi / 4;  // between two pages
    // Laid out on an image of the device's resolution, for its fonts' metrics.
    QImage probe(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    probe.setDotsPerMeterX(dotsPerMeter);
    probe.setDotsPerMeterY(dotsPerMeter);
    const auto layout = LayOut(probe, inside.size(), page);
    const int count = static_cast<int>(layout->pages.size());
    QImage image(paper.width(), paper.height() * count + band * (count - 1), QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(QColor(0xC8, 0xC8, 0xC8));
    QPainter p(&image);
    for (int i = 0; i < count; ++i) {
        const QRectF sheet(0, i * (paper.height() + band), paper.width(), paper.height());
        p.fillRect(sheet, Qt::white);
        PaintPage(p, *layout, static_cast<std::size_t>(i), inside.translated(sheet.topLeft()), page);
    }
    return image;
}

}  // namespace korvilen::ui
