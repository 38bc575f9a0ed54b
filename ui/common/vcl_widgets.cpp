/*
 * Implements the classic-style widgets. The label refits its geometry to its text whenever its
 * auto-size flag, caption or font changes. The bevel paints two-tone lines in grey and white. The
 * image box keeps its picture beside the pixmap it shows.
 */
#include "vcl_widgets.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <algorithm>

namespace korvilen::ui {

VclLabel::VclLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Fills the label with the palette's Window colour, which is what hides a bevel line under a
    // caption.
    setAutoFillBackground(true);
}

void VclLabel::setAlignRight(bool on) {
    alignRight_ = on;
    // The text sits against the edge that fitToText keeps still.
    setAlignment((on ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
}

void VclLabel::setAutoSize(bool on) {
    autoSize_ = on;
    // Turning auto-size on refits at once; turning it off leaves the current size as it is.
    fitToText();
}

void VclLabel::setCaption(const QString& text) {
    setText(text);
    fitToText();
}

void VclLabel::setFontColour(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

QColor VclLabel::fontColour() const { return palette().color(QPalette::WindowText); }

void VclLabel::changeEvent(QEvent* e) {
    QLabel::changeEvent(e);
    // A new font changes the text's width, so the label refits after QLabel has handled the event.
    if (e->type() == QEvent::FontChange)
        fitToText();
}

void VclLabel::fitToText() {
    if (!autoSize_)
        return;
    const QFontMetrics fm(font());
    const int w = fm.horizontalAdvance(text());
    const QRect g = geometry();
    // Never lower than laid out: the layout's 13-pixel rows assume the old
    // font's line height, one pixel more than this font's.
    const int h = std::max(fm.height(), g.height());
    // Keeps the right edge: left 100, width 60 and text 40 wide give left 120, so the right edge
    // stays at 159.
    const int left = alignRight_ ? g.left() + g.width() - w : g.left();
    setGeometry(left, g.top(), w, h);
}

VclBevel::VclBevel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VclBevel::setBottomLine(bool on) {
    bottomLine_ = on;
    update();
}

void VclBevel::setRaised(bool on) {
    raised_ = on;
    update();
}

void VclBevel::paintEvent(QPaintEvent*) {
    // The classic 3-D look: shadow on the sunken sides, highlight on the lit ones.
    const QColor shadow(0x80, 0x80, 0x80);
    const QColor highlight(0xFF, 0xFF, 0xFF);
    const QColor& first = raised_ ? highlight : shadow;
    const QColor& second = raised_ ? shadow : highlight;
    // The last pixel column and row inside the widget.
    const int r = width() - 1;
    const int b = height() - 1;

    QPainter p(this);
    // Two lines on the last two rows: a raised line is white over grey, a lowered one grey over
    // white.
    if (bottomLine_) {
        p.setPen(first);
        p.drawLine(0, b - 1, r, b - 1);
        p.setPen(second);
        p.drawLine(0, b, r, b);
        return;
    }
    p.setPen(first);
    // Left and top take the first colour, right and bottom the second, so a raised box looks lit
    // from its top left.
    p.drawLine(0, b, 0, 0);
    p.drawLine(0, 0, r, 0);
    p.setPen(second);
    p.drawLine(r, 0, r, b);
    p.drawLine(r, b, 0, b);
}

VclImage::VclImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void VclImage::setPicture(const QImage& picture, const QString& description) {
    // Kept so that picture() returns the image itself, not the converted pixmap.
    picture_ = picture;
    setPixmap(QPixmap::fromImage(picture));
    setAccessibleName(description);
}

}  // namespace korvilen::ui
