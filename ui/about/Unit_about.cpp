#include "Unit_about.h"

#include "builtin.h"
#include "dialog_fit.h"
#include "ui_Unit_about.h"
#include "window_look.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>
#include <QScreen>

#ifndef KORVILEN_VERSION
#define KORVILEN_VERSION "1.0"
#endif

namespace korvilen::ui {

TAboutBox::TAboutBox(QWidget* owner)
    // A fixed dialog frame without title-bar buttons: "OK" closes it.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::TAboutBox>()) {
    SetUpWindowLook(*this, Silver);
    setFixedSize(350, 197);
    ui_->setupUi(this);

    // Drawn from its top left corner and clipped to the image's box.
    ui_->Image1->setPixmap(QPixmap::fromImage(resources::AboutPicture()));

    ui_->StaticText2->setText(ui_->StaticText2->text().arg(QStringLiteral(KORVILEN_VERSION)));
    // The title in black, 16 pixels high; each line sized to its text, keeping its left edge.
    for (QLabel* line : {ui_->StaticText1, ui_->StaticText2}) {
        QFont font = line->font();
        font.setPixelSize(16);
        line->setFont(font);
        QPalette palette = line->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        line->setPalette(palette);
        line->adjustSize();
    }

    ui_->OKButton->setFocus();
    connect(ui_->OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);

    // Centred on the screen, not on the owner.
    CentreOn(*this, (owner ? owner->screen() : QGuiApplication::primaryScreen())->availableGeometry());
    KeepOnScreen(*this);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::OKButtonClick() { accept(); }

}  // namespace korvilen::ui
