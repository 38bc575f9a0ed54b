// The element description window: a short text about one of the five
// elements, filled from the resource library when an element button is pressed.
#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace korvilen::ui {

class TElement : public QWidget {
    Q_OBJECT
public:
    // `libraryFileName` names the companion library beside the program.
    explicit TElement(QWidget* parent = nullptr, const QString& libraryFileName = QString());

    // Each shows the window with the description of its element.
    void Fire();
    void Earth();
    void Metal();
    void Water();
    void Wood();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetUpWidgets();
    // Shows the window captioned `caption` with the library's string `stringId`.
    void ShowElement(const QString& caption, int stringId);
    void Button1Click();

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;
    QString libraryFileName_;
    bool placed_ = false;  // centred on the desktop at its first showing
};

}  // namespace korvilen::ui
