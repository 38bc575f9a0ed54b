#include "keyboard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace korvilen::ui {
namespace {

// Return, or the keypad's Enter, without Ctrl, Alt or Shift.
bool IsPlainReturn(const QEvent& event) {
    if (event.type() != QEvent::KeyPress)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && !(key.modifiers() & ~Qt::KeypadModifier);
}

// Sees the key after the focused button has let it pass up to the window.
class ReturnPresses final : public QObject {
public:
    explicit ReturnPresses(QWidget& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_ || !IsPlainReturn(*event))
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

// Sees the key before the widget it is meant for.
class ReturnPressesButton final : public QObject {
public:
    ReturnPressesButton(QWidget& source, QAbstractButton& button) : QObject(&source), button_(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsPlainReturn(*event))
            return false;
        // An open list takes the key in its popup; should it reach the list
        // itself while open, it still only picks the entry.
        if (const auto* list = qobject_cast<QComboBox*>(watched); list && list->view()->isVisible())
            return false;
        if (!button_.isEnabled())
            return false;
        button_.animateClick();
        return true;
    }

private:
    QAbstractButton& button_;
};

}  // namespace

void PressOnReturn(QWidget& source, QAbstractButton& button) {
    source.installEventFilter(new ReturnPressesButton(source, button));
}

void PressButtonsOnReturn(QWidget& window) { window.installEventFilter(new ReturnPresses(window)); }

}  // namespace korvilen::ui
