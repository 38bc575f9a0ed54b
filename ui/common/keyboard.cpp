#include "keyboard.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace korvilen::ui {
namespace {

// Sees the key after the focused button has let it pass up to the window.
class ReturnPresses final : public QObject {
public:
    explicit ReturnPresses(QWidget& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (!button || !window_.isAncestorOf(button) || !button->isEnabled())
            return false;
        button->animateClick();
        return true;
    }

private:
    QWidget& window_;
};

}  // namespace

void PressButtonsOnReturn(QWidget& window) { window.installEventFilter(new ReturnPresses(window)); }

}  // namespace korvilen::ui
