// Keys that every desktop user expects, for windows that are not dialogs.
#pragma once

class QAbstractButton;
class QWidget;

namespace korvilen::ui {

// Return or Enter on a focused push button of `window` presses it, as in
// every dialog (outside a dialog a Qt button answers only to Space).
void PressButtonsOnReturn(QWidget& window);

// Return or Enter in `source` presses `button`, as a dialog's default button
// is pressed: a user who has picked the birth from the lists with the
// keyboard expects the chart. An open list's Return only picks its entry;
// Return with Ctrl, Alt or Shift is left alone.
void PressOnReturn(QWidget& source, QAbstractButton& button);

}  // namespace korvilen::ui
