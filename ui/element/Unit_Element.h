// The element description window: a short text about one of the five
// elements, filled from the resource library when an element button is pressed.
//
// The layout (geometry, names, texts, settings) lives in Unit_Element.ui; this
// class adds the frame, the look and the filling.
#pragma once

#include "chart/catalogue.h"

#include <QString>
#include <QWidget>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

namespace Ui {
class TElement;
}

namespace korvilen::ui {

// What the window shows for an element: its caption and the number of its
// description among the resource library's strings. In the order of the
// elements, so an element's row is found by its number.
struct ElementDescription {
    Element element;
    std::string_view caption;  // UTF-8
    int stringId;
};
inline constexpr std::array<ElementDescription, 5> ElementDescriptions{{
    {Element::Wood, "Дерево", 105},
    {Element::Fire, "Огонь", 101},
    {Element::Earth, "Земля", 102},
    {Element::Metal, "Металл", 103},
    {Element::Water, "Вода", 104},
}};
static_assert(std::ranges::all_of(ElementDescriptions, [](const ElementDescription& d) {
    return &d == &ElementDescriptions[static_cast<std::size_t>(d.element)];
}), "one row per element, in the order of the elements");

// How a screen reader names the description of an element and the button
// that opens it: "Описание стихии: Земля".
QString DescriptionTitle(Element e);

class TElement : public QWidget {
    Q_OBJECT
public:
    // `libraryFileName` names the companion library beside the program.
    explicit TElement(QWidget* parent = nullptr, const QString& libraryFileName = QString());
    ~TElement() override;

    // Shows the window with the description of `e`.
    void ShowElement(Element e);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Button1Click();
    void SetUpKeyboard();

    std::unique_ptr<Ui::TElement> ui_;
    QString libraryFileName_;
    bool placed_ = false;  // centred on the desktop at its first showing
};

}  // namespace korvilen::ui
