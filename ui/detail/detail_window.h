// The detailed chart window ("Подробная карта"): the four pillars in the main
// window's order (hour, day, month, year) with each stem's ten god, the
// branch, its hidden stems and their gods, the day stem's stage of life and
// the nayin; below them the luck start counted in days beside the main
// window's start age.
//
// Modeless and owned by the main window, which fills it after each
// calculation. The layout lives in Unit_Detail.ui; the words come from the
// core's tables.
#pragma once

#include "readings/detailed_chart.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

namespace Ui {
class TDetail;
}

namespace korvilen::ui {

class TDetail : public QDialog {
    Q_OBJECT
public:
    explicit TDetail(QWidget* parent = nullptr);
    ~TDetail() override;

    // Fills the table from a chart and the start age the main window shows;
    // an empty chart empties the table.
    void ShowChart(const std::optional<DetailedChart>& chart, const QString& startAge);

    // The table's row captions, top to bottom.
    static QStringList RowCaptions();
    // Its column captions, left to right: "ЧАС", "ДЕНЬ", "МЕСЯЦ", "ГОД".
    static QStringList ColumnCaptions();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FitTable();

    std::unique_ptr<Ui::TDetail> ui_;
    bool placed_ = false;  // centred on the main window at its first showing
};

}  // namespace korvilen::ui
