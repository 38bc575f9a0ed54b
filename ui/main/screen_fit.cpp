#include "screen_fit.h"

#include "Unit_Main.h"
#include "window_look.h"

#include <QCloseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace korvilen::ui {

bool FitsOn(const QSize& window, const QRect& available, int titleBar) {
    return window.width() <= available.width() && window.height() + titleBar <= available.height();
}

ScrolledMainWindow::ScrolledMainWindow(TMainForm& form, const QRect& available, int titleBar)
    : QScrollArea(nullptr), form_(form) {
    setWindowTitle(form.windowTitle());
    setFrameShape(QFrame::NoFrame);
    // Tab goes through the form's controls only, in the form's order.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    setWidget(&form);  // the form becomes a child of the scroll area
    setPalette(form.palette());

    // As large as the form with the scroll bars it needs, as far as the free area allows.
    const QSize room(available.width(), available.height() - titleBar);
    const bool across = form.width() > room.width();
    const bool down = form.height() + (across ? horizontalScrollBar()->sizeHint().height() : 0) > room.height();
    const QSize wanted(form.width() + (down ? verticalScrollBar()->sizeHint().width() : 0),
                       form.height() + (across ? horizontalScrollBar()->sizeHint().height() : 0));
    setMaximumSize(wanted);
    resize(wanted.boundedTo(room));
    CentreOn(*this, available);
}

ScrolledMainWindow::~ScrolledMainWindow() { takeWidget(); }

void ScrolledMainWindow::closeEvent(QCloseEvent* e) {
    form_.close();
    e->accept();
}

std::unique_ptr<ScrolledMainWindow> FitOnScreen(TMainForm& form) {
    const QScreen* screen = form.screen();
    if (!screen) return nullptr;
    const QRect available = screen->availableGeometry();
    const int titleBar = form.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &form);
    if (FitsOn(form.size(), available, titleBar)) return nullptr;
    return std::make_unique<ScrolledMainWindow>(form, available, titleBar);
}

}  // namespace korvilen::ui
