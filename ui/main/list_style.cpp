#include "list_style.h"

#include <QComboBox>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <QWidget>

namespace korvilen::ui {

QRect ListStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                const QWidget* widget) const {
    if (control != CC_ComboBox || !option)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const QRect r = option->rect;
    // The arrow sits inside the right-hand frame; the text fills the rest.
    const QRect arrow(r.right() - Frame - ArrowWidth + 1, r.top(), ArrowWidth, r.height());
    switch (sub) {
    case SC_ComboBoxArrow:
        return visualRect(option->direction, r, arrow);
    case SC_ComboBoxEditField:
        return visualRect(option->direction, r,
                          QRect(r.left() + Frame + 1, r.top() + Frame, arrow.left() - r.left() - Frame - 1,
                                r.height() - 2 * Frame));
    default:
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

void UseListStyle(QWidget& window) {
    // Built on the application's style of the moment, and owned by the window.
    auto* style = new ListStyle(QStyleFactory::create(window.style()->name()));
    style->setParent(&window);
    for (auto* list : window.findChildren<QComboBox*>(QString(), Qt::FindDirectChildrenOnly))
        list->setStyle(style);
}

}  // namespace korvilen::ui
