// The about box: title, picture and version; built anew for every showing.
#pragma once

#include <QDialog>

namespace korvilen::ui {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner);

private:
    void OKButtonClick();
};

}  // namespace korvilen::ui
