// Keys that every desktop user expects, for windows that are not dialogs.
#pragma once

class QWidget;

namespace korvilen::ui {

// Return or Enter on a focused push button of `window` presses it, as in
// every dialog (outside a dialog a Qt button answers only to Space).
void PressButtonsOnReturn(QWidget& window);

}  // namespace korvilen::ui
