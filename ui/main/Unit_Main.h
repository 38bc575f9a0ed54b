// The main window: five lists for the birth data, the calculate button and
// the chart.
//
// list positions -> SetInputs (date check) -> LookupYears -> RunDisplaySteps
//   -> the window's ChartView: texts and font colours into the labels,
//      pictures from the resource library into the image boxes
// the chart on screen -> its page (PageOnScreen) -> copy, save, print
//   (chart_export.h), from the window's context menu and Ctrl+C, Ctrl+S, Ctrl+P
// the chart on screen -> a card of the card index (Ctrl+K); a card of the
//   index (Ctrl+O, ui/cards/) -> the lists, calculated
//
// The layout (geometry, names, captions, fonts, colours, keyboard order) lives
// in Unit_Main.ui; this class adds the font, the frame and the handlers.
#pragma once

#include "birth_time/birth_time.h"
#include "calculation/calculation.h"
#include "calculation/collecting_view.h"
#include "paper/chart_page.h"
#include "resource_library.h"

#include <QString>
#include <QWidget>

#include <array>
#include <chrono>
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

class TBirthTime;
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
    // The window's context menu, in its order: the chart actions,
    // "Подробная карта", then "Время и место рождения…".
    QList<QAction*> ContextMenuActions() const;
    // The resource library a calculation opens, by its bare file name beside
    // the program: Qirv.dll, or another library planted there by a test.
    void SetLibraryFileName(const QString& fileName) { libraryFileName_ = fileName; }

    // "Подробная карта" (Ctrl+D): opens or raises the detailed chart window;
    // enabled by a calculation, disabled again by one that fails.
    QAction* DetailAction() const noexcept { return detailAction_; }
    // The detailed chart window, once it has been opened.
    TDetail* DetailWindow() const noexcept { return detail_; }

    // "Время и место рождения…" (Ctrl+T): the dialog that turns a clock time
    // at a place into the date and period; enabled before any calculation too.
    QAction* BirthTimeAction() const noexcept { return birthTimeAction_; }
    // The dialog, once it has been opened; it keeps its entry for the session.
    TBirthTime* BirthTimeDialog() const noexcept { return birthTime_; }
    // Opens the dialog: filled with `entry` (a card's), or else with what it
    // held last, its date taken from the lists unless they still show the
    // chart it gave.
    void ShowBirthTime(const std::optional<birth_time::BirthTimeEntry>& entry = std::nullopt);
    // Sets the day, month, year and period lists to a result's chart and
    // calculates, as "Произвести расчет" does (the sex list stays as it is).
    void ApplyBirthTime(const birth_time::BirthTimeResult& result);
    // The clock time at a place that the chart on screen came from (its
    // entry is result.entry); none when the chart came from the lists alone.
    const std::optional<birth_time::BirthTimeResult>& BirthTimeOnScreen() const noexcept { return birthTimeOnScreen_; }
    // The card index, in the user's data folder; the file is made with the
    // first card saved. Throws when the environment names no such folder.
    cards::CardIndex& CardIndex();
    // "Сохранить в картотеку…" (enabled with a chart) and "Картотека…".
    QAction* SaveCardAction() const noexcept { return saveCardAction_; }
    QAction* CardsAction() const noexcept { return cardsAction_; }
    // The card index window, once it has been opened.
    TCards* CardsWindow() const noexcept { return cards_; }
    // Sets the lists to a card's birth data and calculates; the chart on
    // screen is then the card's. A card entered as a clock time at a place
    // also opens "Время и место рождения" filled with its entry, ready to
    // apply again.
    void ShowCard(const cards::Card& card);
    // The card the chart on screen came from (opened or just saved); none
    // for a chart from the lists.
    const cards::Card* CardOnScreen() const noexcept { return cardOnScreen_.get(); }

    // The chart on screen as its page, for copy, save and print: the name of
    // the card it came from, the clock time it came from (the dialog's, or
    // the card's), today's date and the years around it; none without a
    // chart.
    std::optional<paper::ChartPage> PageOnScreen() const;

    // The widget that a calculation writes as `w`.
    QWidget* Widget(WidgetId w) const noexcept { return written_[static_cast<std::size_t>(w)]; }

signals:
    // The window was closed ("Выход" or the close box): the program ends.
    void Closed();
    // The dialog's result is the chart on screen now (BirthTimeOnScreen()).
    void BirthTimeApplied(const korvilen::birth_time::BirthTimeResult& result);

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
    void SetUpBirthTimeAction();
    std::optional<std::chrono::year_month_day> ListDate() const;  // none for an impossible date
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
    QAction* birthTimeAction_ = nullptr;
    TBirthTime* birthTime_ = nullptr;  // made when first opened; a child of this window
    std::optional<birth_time::BirthTimeResult> birthTimeOnScreen_;
    std::optional<birth_time::BirthTimeResult> birthTimeApplying_;  // while its calculation runs
    std::unique_ptr<cards::CardIndex> cardIndex_;
    QAction* saveCardAction_ = nullptr;
    QAction* cardsAction_ = nullptr;
    TCards* cards_ = nullptr;  // made when first opened; a child of this window
    std::unique_ptr<cards::Card> cardOnScreen_;
    std::unique_ptr<cards::Card> cardOpened_;  // the last card opened, while its clock dialog may apply it
};

}  // namespace korvilen::ui
