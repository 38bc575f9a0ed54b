/*
 * Builds the modal about dialog, a fixed silver frame holding a picture from AboutPicture, the
 * program's name and version in black 16-pixel lines, a raised rule and an OK button. The
 * constructor places every widget at hard-coded coordinates and then centres the finished frame on
 * a screen. The version line comes from KORVILEN_VERSION, which falls back to "1.0" when the build
 * does not define it.
 */
#include "Unit_about.h"

#include "resource_library.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#ifndef KORVILEN_VERSION
// Used only when the build gives no version, so the second title line then reads "версия 1.0".
#define KORVILEN_VERSION "1.0"
#endif

namespace korvilen::ui {
namespace {

// The parent owns the label, so callers may drop the returned pointer, as the constructor does.
QLabel* TitleLine(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPixelSize(16);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    // Sized to its text, keeping its left edge.
    label->move(left, top);
    label->adjustSize();
    return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* owner)
    // A fixed dialog frame without title-bar buttons: "OK" closes it.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе"));
    setModal(true);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));  // clSilver
    setPalette(pal);
    setAutoFillBackground(true);
    // The frame cannot be resized, so the fixed widget places below always fit inside this 350 by
    // 197 box.
    setFixedSize(350, 197);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(0, 8, 89, 181);
    // Drawn from its top left corner and clipped to the image's box.
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setPixmap(QPixmap::fromImage(AboutPicture()));

    TitleLine(this, "StaticText1", QStringLiteral("Корвилен"), 108, 20);
    TitleLine(this, "StaticText2", QStringLiteral("версия ") + QStringLiteral(KORVILEN_VERSION), 108, 36);

    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Panel1"));
    rule->setGeometry(108, 60, 229, 3);
    rule->setFrameStyle(QFrame::Panel | QFrame::Raised);
    rule->setLineWidth(1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(236, 164, 105, 25);
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);

    // Centred on the screen, not on the owner.
    QRect frame = frameGeometry();
    // With no owner the primary screen is used. The frame size is already fixed here, so the
    // centring uses the final size.
    frame.moveCenter((owner ? owner->screen() : QGuiApplication::primaryScreen())->availableGeometry().center());
    move(frame.topLeft());
}

// accept() ends the modal dialog with an Accepted result and hides it.
void TAboutBox::OKButtonClick() { accept(); }

}  // namespace korvilen::ui
