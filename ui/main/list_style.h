// The look of the main window's drop-down lists: the laid-out widths are
// narrow ("13:00—15:00" in 89 pixels), so the arrow takes less room than the
// desktop style gives it and every entry shows whole. The lists keep their
// places and sizes; only the split between text and arrow changes.
#pragma once

#include <QProxyStyle>

class QWidget;

namespace korvilen::ui {

class ListStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Width of the arrow button and of the frame round the text, at scale 1.
    static constexpr int ArrowWidth = 14;
    static constexpr int Frame = 2;

    using QProxyStyle::QProxyStyle;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
};

// Gives every drop-down list of `window` the list style; the style belongs to
// the window.
void UseListStyle(QWidget& window);

}  // namespace korvilen::ui
