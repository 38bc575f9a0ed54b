// The detailed chart window ("Подробная карта"): the four pillars in the main
// window's order (hour, day, month, year) with each stem's ten god, the
// branch, its hidden stems and their gods, the day stem's stage of life and
// the nayin; below them the luck start counted in days beside the main
// window's start age, with a sentence on the two figures and a link to the
// help's section on them.
//
// chart, birth, start age -> TabulateDetailed (the core's table) -> the cells
//   -> copied: the chart's text as korvilen-chart prints it, and an HTML table
//
// Its context menu (a right click anywhere on it, the menu key, Shift+F10)
// offers its own actions: the whole detailed chart copied (Ctrl+C, wherever
// the focus is), one cell copied, the help (F1).
//
// Modeless and owned by the main window, which fills it after each
// calculation. The layout lives in Unit_Detail.ui: the table with its own
// column and row headers (one view: the headers scroll with the cells) and
// the luck start below it make one page (Page_Pillars), above the window's
// button row; a second page, "Годы", has the chart in time (years_page.h).
// The words come from the core's tables. The window takes the
// size of its table, as far as the screen allows, and the table scrolls in
// what the screen cannot show.
#pragma once

#include "calculation/collecting_view.h"
#include "readings/detailed_chart.h"
#include "readings/years.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QAction;
class QPoint;

namespace Ui {
class TDetail;
}

namespace korvilen::ui {

class TDetail : public QDialog {
    Q_OBJECT
public:
    explicit TDetail(QWidget* parent = nullptr);
    ~TDetail() override;

    // Fills the table from a chart of `birth` and the start age the main
    // window shows; the title says whose chart it is, by `name` where the
    // chart has one (a card's) and by the birth. An empty chart empties the
    // table and the title names the window alone.
    void ShowChart(const std::optional<DetailedChart>& chart, const ChartInput& birth, const QString& startAge,
                   const QString& name = {});

    // The chart in time of the same chart: its own relations below the
    // table, and the page "Годы" (years_page.h); empty with the chart.
    void ShowYears(const std::optional<ChartYears>& years);

    // "Подробная карта — 15 мая 1980, 9:00—11:00, женщина"; with a name,
    // "Подробная карта — <name>, 15 мая 1980, …".
    static QString Title(const ChartInput& birth, const QString& name = {});

    // The window's context menu, in its order: "Копировать подробную карту"
    // (Ctrl+C), "Копировать ячейку", "Справка" (F1).
    QList<QAction*> ContextMenuActions() const;

    // The chart on the clipboard, as "Копировать подробную карту" puts it
    // there: as text, the input line, then the detailed chart as
    // korvilen-chart prints it; as HTML, the title and the table as the
    // window shows it, with the luck start below. Both empty without a chart.
    QString DetailedText() const;
    QString DetailedHtml() const;

    // The help's topics: the detailed chart, and the luck start counted in days.
    static inline const QString HelpTopic = QStringLiteral("detailed");
    static inline const QString LuckHelpTopic = QStringLiteral("luckdays");

    // The table's row captions, top to bottom.
    static QStringList RowCaptions();
    // Its column captions, left to right: "ЧАС", "ДЕНЬ", "МЕСЯЦ", "ГОД".
    static QStringList ColumnCaptions();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetUpTable();
    void SetUpPages();
    void GrowToPage();
    void SetUpActions();
    void ShowMenu(const QPoint& globalPos);
    void CopyChart();
    void CopyCell();
    void FitToTable();

    std::unique_ptr<Ui::TDetail> ui_;
    bool placed_ = false;  // centred on the screen at its first showing
    // What the window shows, for its copy.
    std::optional<DetailedChart> chart_;
    ChartInput birth_{};
    QString startAge_;
    QString name_;
    QAction* copyAction_ = nullptr;
    QAction* copyCellAction_ = nullptr;
    QAction* helpAction_ = nullptr;
};

}  // namespace korvilen::ui
