// What the program's three windows share: the font their layouts were drawn
// for, a background of their own, and a place in the middle of the screen.
#pragma once

#include <QColor>

class QRect;
class QWidget;

namespace korvilen::ui {

// The classic silver of dialog windows (clSilver).
inline constexpr QColor Silver{0xC0, 0xC0, 0xC0};

// Gives `window` the 11-pixel font of the layouts and paints its background
// in `background`.
void SetUpWindowLook(QWidget& window, const QColor& background);

// Moves `window` so that it is centred on `area` (a screen's rectangle). A
// window wider or taller than the area keeps its left or top edge (and so its
// title bar) inside it.
void CentreOn(QWidget& window, const QRect& area);

}  // namespace korvilen::ui
