// The about box: title, picture and version; built anew for every showing.
//
// The layout lives in Unit_about.ui; this class adds the frame, the look, the
// picture and the version.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAboutBox;
}

namespace korvilen::ui {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner);
    ~TAboutBox() override;

private:
    void OKButtonClick();

    std::unique_ptr<Ui::TAboutBox> ui_;
};

}  // namespace korvilen::ui
