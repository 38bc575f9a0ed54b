#include "window_look.h"

#include <QFont>
#include <QPalette>
#include <QRect>
#include <QWidget>

namespace korvilen::ui {

void SetUpWindowLook(QWidget& window, const QColor& background) {
    // The layouts were drawn for an 11-pixel "MS Sans Serif", which Linux
    // lacks; Liberation Sans has nearly the same widths, so every text fits
    // its place.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    window.setFont(font);

    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, background);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

void CentreOn(QWidget& window, const QRect& area) {
    QRect frame = window.frameGeometry();
    frame.moveCenter(area.center());
    if (frame.width() > area.width()) frame.moveLeft(area.left());
    if (frame.height() > area.height()) frame.moveTop(area.top());
    window.move(frame.topLeft());
}

}  // namespace korvilen::ui
