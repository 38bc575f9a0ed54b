// The main window: five lists for the birth data, the calculate button and
// the chart.
//
// list positions -> SetInputs (date check) -> LookupYears -> RunDisplaySteps
//   -> the window's ChartView: texts and font colours into the labels,
//      pictures from the resource library into the image boxes
// the chart on screen -> copy, save, print (chart_export.h), from the
//   window's context menu and Ctrl+C, Ctrl+S, Ctrl+P
// the chart on screen -> a card of the card index (Ctrl+K); a card of the
//   index (Ctrl+O, ui/cards/) -> the lists, calculated
//
// The layout (geometry, names, captions, fonts, colours, keyboard order) lives
// in Unit_Main.ui; this class adds the font, the frame and the handlers.
#pragma once

#include "calculation/calculation.h"
#include "calculation/collecting_view.h"
#include "resource_library.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QAction;

namespace Ui {
class TMainForm;
}

namespace korvilen::cards {
class CardIndex;
struct Card;
}  // namespace korvilen::cards

namespace korvilen::ui {

class TCards;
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
    void CopyClick();   // "Копировать карту", Ctrl+C
    void SaveClick();   // "Сохранить карту…", Ctrl+S
    void PrintClick();  // "Печать…", Ctrl+P
    void SaveCardClick();  // "Сохранить в картотеку…", Ctrl+K
    void CardsClick();     // "Картотека…", Ctrl+O

    // The values of the last calculation.
    const ChartState& State() const noexcept { return state_; }
    // The inputs of the chart on screen: none before the first calculation
    // and after one that did not run to its end (an impossible date).
    const std::optional<ChartInput>& ChartOnScreen() const noexcept { return chart_; }
    // What can be done with the chart on screen, in the order of the
    // window's context menu; enabled while there is a chart.
    const std::vector<QAction*>& ChartActions() const noexcept { return chartActions_; }
    // The window's context menu, in its order: the chart actions, then
    // "Подробная карта".
    QList<QAction*> ContextMenuActions() const;
    // The resource library a calculation opens, by its bare file name beside
    // the program: Qirv.dll, or another library planted there by a test.
    void SetLibraryFileName(const QString& fileName) { libraryFileName_ = fileName; }

    // "Подробная карта" (Ctrl+D): opens or raises the detailed chart window;
    // enabled by a calculation, disabled again by one that fails.
    QAction* DetailAction() const noexcept { return detailAction_; }
    // The detailed chart window, once it has been opened.
    TDetail* DetailWindow() const noexcept { return detail_; }

    // The card index, in the user's data folder; the file is made with the
    // first card saved. Throws when the environment names no such folder.
    cards::CardIndex& CardIndex();
    // "Сохранить в картотеку…" (enabled with a chart) and "Картотека…".
    QAction* SaveCardAction() const noexcept { return saveCardAction_; }
    QAction* CardsAction() const noexcept { return cardsAction_; }
    // The card index window, once it has been opened.
    TCards* CardsWindow() const noexcept { return cards_; }
    // Sets the lists to a card's birth data and calculates; the chart on
    // screen is then the card's.
    void ShowCard(const cards::Card& card);
    // The card the chart on screen came from (opened or just saved); none
    // for a chart from the lists.
    const cards::Card* CardOnScreen() const noexcept { return cardOnScreen_.get(); }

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
    void SetUpChartActions();
    void SetChartOnScreen(std::optional<ChartInput> in);
    void ShowChartMenu(const QPoint& globalPos);  // ContextMenuActions(), in a context menu
    void SetUpDetailAction();
    void ShowDetail();     // the action: open or raise the detailed chart window
    void RefreshDetail();  // fills the detailed chart window, when open, from the last calculation
    void FillDetail();
    void SetUpCardActions();

    std::unique_ptr<Ui::TMainForm> ui_;
    ChartState state_;
    QString libraryFileName_ = QString::fromLatin1(resources::LibraryFileName);
    TElement* element_ = nullptr;
    QAction* detailAction_ = nullptr;
    TDetail* detail_ = nullptr;  // made when first opened; a child of this window
    std::array<QWidget*, WidgetCount> written_{};
    std::vector<QWidget*> elementButtons_;  // hidden by a calculation, which then shows one
    std::vector<QWidget*> shown_;           // the other result widgets, shown by a calculation
    std::optional<ChartInput> chart_;
    std::vector<QAction*> chartActions_;
    std::unique_ptr<cards::CardIndex> cardIndex_;
    QAction* saveCardAction_ = nullptr;
    QAction* cardsAction_ = nullptr;
    TCards* cards_ = nullptr;  // made when first opened; a child of this window
    std::unique_ptr<cards::Card> cardOnScreen_;
};

}  // namespace korvilen::ui
