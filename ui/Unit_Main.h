// The main window: five lists for the birth data, the calculate button and
// the chart.
//
// list positions -> SetInputs (date check) -> LookupYears -> RunDisplaySteps
//   -> the window's ChartView: texts and font colours into the labels,
//      pictures from the resource library into the image boxes
//
// The layout (geometry, names, captions, fonts, colours, keyboard order) lives
// in Unit_Main.ui; this class adds the font, the frame and the handlers.
#pragma once

#include "calculation/calculation.h"
#include "resource_library.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

class QAction;

namespace Ui {
class TMainForm;
}

namespace korvilen::ui {

class TDetail;
class TElement;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The element description window that the element buttons fill.
    void SetElementWindow(TElement* element) noexcept { element_ = element; }

    // Event handlers.
    void FormCreate();
    void Button1Click();  // "Выход"
    void Button2Click();  // "Произвести расчет": the calculation
    void Button3Click();  // "О программе"
    void Button4Click();  // "Справка"
    void ElementButtonClick(Element e);  // the element buttons, "Стихия"

    // The values of the last calculation.
    const ChartState& State() const noexcept { return state_; }
    // The resource library a calculation opens, by its bare file name beside
    // the program: Qirv.dll, or another library planted there by a test.
    void SetLibraryFileName(const QString& fileName) { libraryFileName_ = fileName; }

    // "Подробная карта" (Ctrl+D): opens or raises the detailed chart window;
    // enabled by a calculation, disabled again by one that fails.
    QAction* DetailAction() const noexcept { return detailAction_; }
    // The detailed chart window, once it has been opened.
    TDetail* DetailWindow() const noexcept { return detail_; }

    // The widget that a calculation writes as `w`.
    QWidget* Widget(WidgetId w) const noexcept { return written_[static_cast<std::size_t>(w)]; }

signals:
    // The window was closed ("Выход" or the close box): the program ends.
    void Closed();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    class View;

    void Calculate();
    void SetupFrame();
    void ConnectHandlers();
    void SetUpDetailAction();
    void ShowDetail();     // the action: open or raise the detailed chart window
    void RefreshDetail();  // fills the detailed chart window, when open, from the last calculation
    void FillDetail();

    std::unique_ptr<Ui::TMainForm> ui_;
    ChartState state_;
    QString libraryFileName_ = QString::fromLatin1(resources::LibraryFileName);
    TElement* element_ = nullptr;
    QAction* detailAction_ = nullptr;
    TDetail* detail_ = nullptr;  // made when first opened; a child of this window
    std::array<QWidget*, WidgetCount> written_{};
    std::vector<QWidget*> elementButtons_;  // hidden by a calculation, which then shows one
    std::vector<QWidget*> shown_;           // the other result widgets, shown by a calculation
};

}  // namespace korvilen::ui
