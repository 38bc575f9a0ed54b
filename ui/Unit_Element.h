// The element description window: a short text about one of the five
// elements, filled from the resource library when an element button is pressed.
#pragma once

#include <QWidget>

namespace korvilen::ui {

class TElement : public QWidget {
    Q_OBJECT
public:
    explicit TElement(QWidget* parent = nullptr);

    // Each shows the window with the description of its element.
    void Fire();
    void Earth();
    void Metal();
    void Water();
    void Wood();

private:
    // (members are the element window's own)
};

}  // namespace korvilen::ui
