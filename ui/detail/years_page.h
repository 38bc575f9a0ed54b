// The "Годы" page of the detailed chart window: the eight luck pillars in
// dates (number, ages, from-to, the pillar, its stem's god, its relations
// with the chart), then the years of a span the user chooses (at first the
// current year and the ten before and after it), each with its start, its
// pillar, its stem's god, its hidden stems, the luck pillars in force and its
// relations. The year and the luck pillar of today (Today(), today.h) are
// marked "сейчас" in their text, in bold on a light ground for the eye, and
// in every cell's accessible text.
//
// the chart in time (ChartYears, readings/years.h) -> ShowYears -> both
// tables; the span's two spin boxes -> the years' table again. Every word
// comes from the core (readings/relations.h, calculation/years_text.h).
#pragma once

#include "readings/years.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class TYearsPage;
}

namespace korvilen::ui {

class TYearsPage : public QWidget {
    Q_OBJECT
public:
    explicit TYearsPage(QWidget* parent = nullptr);
    ~TYearsPage() override;

    // Fills both tables; an empty chart empties them. The span is set from
    // today at the first chart and is the user's after that.
    void ShowYears(const std::optional<ChartYears>& years);

    // The years the years' table shows.
    YearRange Span() const;

    static QStringList LuckColumns();
    static QStringList YearColumns();

    // While shown, the whole luck table and a few years, all columns wide
    // enough for their texts: what the page would like to show, the window
    // making room for it as far as the screen allows.
    QSize sizeHint() const override;

private:
    void SetUpSpan();
    void SpanChanged(bool fromChanged);
    void FillLuck();
    void FillYears();

    std::unique_ptr<Ui::TYearsPage> ui_;
    std::optional<ChartYears> years_;
    bool spanSet_ = false;
};

}  // namespace korvilen::ui
