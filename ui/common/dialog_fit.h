// Every dialog and window the program opens lies whole on the free area of
// its screen (the screen less panels and docks), frame and title bar
// included: a 1366 × 768 laptop at a scale factor of 2 offers 683 × 384
// pixels, an old screen 800 × 600. A window larger than that area is made
// smaller, one that reaches past its edge is moved in; one that fits already
// is left where it is. (The main window has its own scroll area for this,
// screen_fit.h.)
#pragma once

#include <QMargins>

class QRect;
class QWidget;

namespace korvilen::ui {

// Where a frame goes on `available`: no larger than the area, and moved the
// least distance that puts it inside. A frame inside the area stays as it is.
QRect FitFrame(const QRect& frame, const QRect& available);

// The frame the window system puts around `window`: as it is once the window
// has been framed; before that, as around its owner's window (`owner`, else
// the window's parent: the same window system frames both alike), or else a
// title bar of the style's height with a thin border.
QMargins FrameMargins(const QWidget& window, const QWidget* owner = nullptr);

// The free area of the screen `window` opens on: its owner's screen where it
// has an owner.
QRect AvailableArea(const QWidget& window);

// Fits `window` on its screen now (a window with an owner on the owner's
// screen): shrinks it, below its layout's minimum where the screen is
// smaller still, and moves it inside the free area.
void FitOnScreen(QWidget& window);

// Fits `window` each time it is shown: before it appears, and once more when
// its showing is over (a message box and the file dialog settle their size
// while they are shown). Call it once, before the first showing; the window
// owns what this installs.
void KeepOnScreen(QWidget& window);

}  // namespace korvilen::ui
