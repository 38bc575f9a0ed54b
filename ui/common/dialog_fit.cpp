#include "dialog_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace korvilen::ui {
namespace {

QMargins MarginsOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

const QScreen* ScreenOf(const QWidget& window) {
    if (const QWidget* owner = window.parentWidget())
        if (const QScreen* screen = owner->window()->screen()) return screen;
    if (const QScreen* screen = window.screen()) return screen;
    return QGuiApplication::primaryScreen();
}

// Fits its window on every showing.
class ScreenKeeper final : public QObject {
public:
    explicit ScreenKeeper(QWidget& window) : QObject(&window), window_(&window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            FitOnScreen(*window_);
            // Once more from the event loop, when the window's own showing
            // has set its final size.
            QMetaObject::invokeMethod(
                this, [window = window_] { if (window && window->isVisible()) FitOnScreen(*window); },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
};

}  // namespace

QRect FitFrame(const QRect& frame, const QRect& available) {
    QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()));
    fitted.moveLeft(std::clamp(fitted.left(), available.left(), available.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), available.top(), available.bottom() - fitted.height() + 1));
    return fitted;
}

QMargins FrameMargins(const QWidget& window, const QWidget* owner) {
    if (window.isVisible()) {
        const QMargins own = MarginsOf(window);
        if (!own.isNull()) return own;
    }
    if (!owner) owner = window.parentWidget();
    if (owner) {
        const QMargins owners = MarginsOf(*owner->window());
        if (!owners.isNull()) return owners;
    }
    // Generous rather than short: a window a little smaller than it could be
    // beats a title bar off the screen.
    constexpr int Border = 4;
    return {Border, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) + Border, Border, Border};
}

QRect AvailableArea(const QWidget& window) {
    const QScreen* screen = ScreenOf(window);
    return screen ? screen->availableGeometry() : QRect();
}

void FitOnScreen(QWidget& window) {
    const QRect available = AvailableArea(window);
    if (available.isEmpty()) return;
    const QMargins margins = FrameMargins(window);
    const QRect frame(window.frameGeometry().topLeft(), window.size().grownBy(margins));
    const QRect fitted = FitFrame(frame, available);
    if (fitted == frame) return;
    const QSize client = fitted.size().shrunkBy(margins);
    if (client != window.size()) {
        // A minimum of its own wins over the layout's: the window gives up
        // room it would rather keep instead of reaching past the screen.
        window.setMinimumSize(window.minimumSize().boundedTo(client));
        window.resize(client);
    }
    window.move(fitted.topLeft());
}

void KeepOnScreen(QWidget& window) { window.installEventFilter(new ScreenKeeper(window)); }

}  // namespace korvilen::ui
