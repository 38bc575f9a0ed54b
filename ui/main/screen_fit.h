// The main window on a screen too small for it (a laptop at a scale factor
// of 2 has 683 × 384 pixels to offer): the window goes into a scroll area
// that fits the screen's free area, so every control stays within reach and
// Tab scrolls to the control it reaches. On a screen that holds the window
// nothing changes.
#pragma once

#include <QScrollArea>

#include <memory>

class QRect;
class QSize;

namespace korvilen::ui {

class TMainForm;

// Whether a window of client size `window` fits the free area `available`
// with its title bar (`titleBar` pixels high) above it.
bool FitsOn(const QSize& window, const QRect& available, int titleBar);

// The scroll area that stands in for the main window as a window of its own.
class ScrolledMainWindow final : public QScrollArea {
public:
    ScrolledMainWindow(TMainForm& form, const QRect& available, int titleBar);
    // Gives the form back to its owner; the scroll area never deletes it.
    ~ScrolledMainWindow() override;

protected:
    // The close box closes the main window, which ends the program.
    void closeEvent(QCloseEvent* e) override;

private:
    TMainForm& form_;
};

// A scroll area around `form` when its screen's free area cannot hold it,
// else none; placed within that area either way.
std::unique_ptr<ScrolledMainWindow> FitOnScreen(TMainForm& form);

}  // namespace korvilen::ui
