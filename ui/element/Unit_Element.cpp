#include "Unit_Element.h"

#include "dialog_fit.h"
#include "resource_library.h"
#include "ui_Unit_Element.h"
#include "window_look.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QPalette>
#include <QScreen>
#include <QShortcut>

namespace korvilen::ui {

QString DescriptionTitle(Element e) {
    const std::string_view word = ElementDescriptions[static_cast<std::size_t>(e)].caption;
    return QStringLiteral("Описание стихии: ") + QString::fromUtf8(word.data(), qsizetype(word.size()));
}

TElement::TElement(QWidget* parent, const QString& libraryFileName)
    // A frame that can be resized but has no title-bar buttons: the window is
    // closed with its own button.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::TElement>()),
      libraryFileName_(libraryFileName.isEmpty() ? QString::fromLatin1(resources::LibraryFileName) : libraryFileName) {
    SetUpWindowLook(*this, palette().color(QPalette::ToolTipBase));
    // Fixed places, no layout: resizing the frame moves neither widget.
    ui_->setupUi(this);
    // The text box keeps the ordinary text background, not the window's.
    QPalette memoPalette = ui_->Memo1->palette();
    memoPalette.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Window));
    ui_->Memo1->setPalette(memoPalette);
    connect(ui_->Button1, &QPushButton::clicked, this, &TElement::Button1Click);
    SetUpKeyboard();
    KeepOnScreen(*this);
}

void TElement::SetUpKeyboard() {
    // Escape closes the window, as "Закрыть" does.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &TElement::Button1Click);
    // The text can be read line by line from the keyboard: it takes the
    // focus by Tab, shows a caret and selects with the arrow keys, while Tab
    // itself still moves on to "Закрыть".
    ui_->Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    ui_->Memo1->setFocusPolicy(Qt::StrongFocus);
    ui_->Memo1->setTabChangesFocus(true);
}

TElement::~TElement() = default;

void TElement::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ui_->Button1->setFocus();
}

void TElement::ShowElement(Element e) {
    const ElementDescription& description = ElementDescriptions[static_cast<std::size_t>(e)];
    if (!placed_) {
        placed_ = true;
        CentreOn(*this, screen()->availableGeometry());
    }
    show();
    raise();
    activateWindow();
    ui_->Button1->setFocus();
    setWindowTitle(QString::fromUtf8(description.caption.data(), qsizetype(description.caption.size())));
    ui_->Memo1->setAccessibleName(DescriptionTitle(e));

    // The window's own reference to the library, given back when this fill
    // ends, whatever the main window holds open meanwhile.
    const resources::LibraryRef library(libraryFileName_);
    QString text = resources::LoadString(library.get(), description.stringId);
    // A library without this text: the program's own copy stands in.
    if (text.isEmpty()) text = resources::LoadString(nullptr, description.stringId);
    ui_->Memo1->setPlainText(text);
    ui_->Memo1->repaint();
}

void TElement::Button1Click() { hide(); }

}  // namespace korvilen::ui
