#include "Unit_Element.h"

#include "resource_library.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace korvilen::ui {
namespace {

// The element texts in the resource library.
constexpr int FireString = 101;
constexpr int EarthString = 102;
constexpr int MetalString = 103;
constexpr int WaterString = 104;
constexpr int WoodString = 105;

}  // namespace

TElement::TElement(QWidget* parent, const QString& libraryFileName)
    // A frame that can be resized but has no title-bar buttons: the window is
    // closed with its own button.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      libraryFileName_(libraryFileName.isEmpty() ? QString::fromLatin1(LibraryFileName) : libraryFileName) {
    setObjectName(QStringLiteral("Element"));
    setWindowTitle(QStringLiteral("Element"));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(344, 193);
    SetUpWidgets();
}

void TElement::SetUpWidgets() {
    // Fixed places: resizing the frame moves neither widget.
    Memo1 = new QPlainTextEdit(QStringLiteral("Memo1"), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 8, 329, 145);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text box keeps the ordinary text background, not the window's.
    QPalette memoPal = Memo1->palette();
    memoPal.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Window));
    Memo1->setPalette(memoPal);

    Button1 = new QPushButton(QStringLiteral("Закрыть"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(232, 160, 107, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TElement::Button1Click);
}

void TElement::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Button1->setFocus();
}

void TElement::Fire() { ShowElement(QStringLiteral("Огонь"), FireString); }
void TElement::Earth() { ShowElement(QStringLiteral("Земля"), EarthString); }
void TElement::Metal() { ShowElement(QStringLiteral("Металл"), MetalString); }
void TElement::Water() { ShowElement(QStringLiteral("Вода"), WaterString); }
void TElement::Wood() { ShowElement(QStringLiteral("Дерево"), WoodString); }

void TElement::ShowElement(const QString& caption, int stringId) {
    if (!placed_) {
        placed_ = true;
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    activateWindow();
    Button1->setFocus();
    setWindowTitle(caption);

    // The window's own reference to the library, given back when this fill
    // ends, whatever the main window holds open meanwhile.
    const LibraryRef library(libraryFileName_);
    QString text = LoadString(library.get(), stringId);
    // A library without this text: the program's own copy stands in.
    if (text.isEmpty()) text = LoadString(nullptr, stringId);
    Memo1->setPlainText(text);
    Memo1->repaint();
}

void TElement::Button1Click() { hide(); }

}  // namespace korvilen::ui
