/*
 * Fills the "Годы" page with two tables: one row for each dated luck pillar, and one row for each
 * year in the span set by two spin boxes. ShowYears stores the chart in time and refills both
 * tables. A change to either spin box refills only the years' table, through SpanChanged, which
 * keeps the first year no later than the last. SetRow builds each cell's accessible text from the
 * column header items, so SetUpTable must have set the headers before any row is written. sizeHint
 * only asks for room while the page is the one shown.
 */
#include "years_page.h"

#include "calculation/years_text.h"
#include "today.h"
#include "ui_years_page.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <string>

namespace korvilen::ui {
namespace {

// Converts by the view's explicit length, so the UTF-8 text needs no terminating zero.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

const QString Now = QStringLiteral("сейчас");

// The row of today's luck pillar or year: light yellow behind bold text.
const QColor NowGround(0xFF, 0xF2, 0xB8);

// Columns of the luck table.
enum LuckColumn : int { LuckNumber, LuckAge, LuckDates, LuckPillar, LuckGod, LuckRelations, LuckColumnCount };
// Columns of the years' table.
enum YearColumn : int {
    // Each enum value indexes both the caption lists and a row's cells, so the enum order is the
    // column order; the Count values give the sizes of both.
    YearNumber, YearStart, YearPillar, YearGod, YearHidden, YearLuck, YearRelations, YearColumnCount
};

// One relation a line, as the core words them; "нет" for none.
template <class Words>
QString RelationLines(const RelationList& list, Words words) {
    // `words` appends to `text`, so `text` is cleared before each relation. For example, two
    // relations give two lines joined by one line feed.
    if (list.empty()) return QStringLiteral("нет");
    QStringList lines;
    std::string text;
    for (const Relation& r : list) {
        text.clear();
        words(text, r);
        lines << Q(text);
    }
    return lines.join(QLatin1Char('\n'));
}

// Writes a row of cells. A screen reader hears each cell with its row and
// column ("Год 2026, сейчас, Столп: 丙午  Бин-У"); today's row is marked in
// the words of its first cell and in every cell's look.
void SetRow(QTableWidget& t, int row, const QStringList& cells, const QString& rowName, bool now) {
    // Captions are read back from the header items; `cells` must have no more entries than the
    // table has columns, because `columns[c]` is indexed with the same `c`.
    const QStringList columns = [&t] {
        QStringList c;
        for (int i = 0; i < t.columnCount(); ++i) c << t.horizontalHeaderItem(i)->text();
        return c;
    }();
    const QString name = now ? rowName + QStringLiteral(", ") + Now : rowName;
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (now) {
            QFont bold = t.font();
            bold.setBold(true);
            item->setFont(bold);
            item->setBackground(NowGround);
        }
        // Line feeds become "; " so the accessible text is a single line: "a\nb" is read as "a;
        // b".
        const QString value = QString(cells[c]).replace(QLatin1Char('\n'), QStringLiteral("; "));
        item->setData(Qt::AccessibleTextRole, name + QStringLiteral(", ") + columns[c] + QStringLiteral(": ") + value);
        item->setData(Qt::AccessibleDescriptionRole, QStringLiteral("Столбец: ") + columns[c]);
        t.setItem(row, c, item);
    }
}

// The column count is set from `columns`, so every caption gets a header item that SetRow can
// read.
void SetUpTable(QTableWidget& t, const QStringList& columns) {
    t.setColumnCount(static_cast<int>(columns.size()));
    t.setHorizontalHeaderLabels(columns);
    t.horizontalHeader()->setSectionsClickable(false);
    t.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    t.horizontalHeader()->setStretchLastSection(true);
    t.verticalHeader()->setVisible(false);  // the first column names the row
    t.setCornerButtonEnabled(false);
}

// Each column and row as large as its texts, with some air.
void FitCells(QTableWidget& t) {
    // Each column is widened by 12 pixels and each row made 4 pixels taller after the fit; a
    // column fitted to 80 pixels ends at 92.
    t.resizeColumnsToContents();
    t.resizeRowsToContents();
    constexpr int ColumnAir = 12, RowAir = 4;
    for (int c = 0; c < t.columnCount(); ++c) t.setColumnWidth(c, t.columnWidth(c) + ColumnAir);
    for (int r = 0; r < t.rowCount(); ++r) t.setRowHeight(r, t.rowHeight(r) + RowAir);
}

// The size of a table's first `rows` rows and all its columns, frame included.
QSize TableSize(const QTableWidget& t, int rows) {
    // Width is both frame edges plus all column widths. Height is the header plus both frame edges
    // plus at most `rows` row heights: asking for 4 rows of a 21-row table counts 4, and asking
    // for 4 of a 2-row table counts 2.
    QSize size(2 * t.frameWidth(), t.horizontalHeader()->sizeHint().height() + 2 * t.frameWidth());
    for (int c = 0; c < t.columnCount(); ++c) size.rwidth() += t.columnWidth(c);
    for (int r = 0; r < std::min(rows, t.rowCount()); ++r) size.rheight() += t.rowHeight(r);
    return size;
}

}  // namespace

QStringList TYearsPage::LuckColumns() {
    QStringList c(LuckColumnCount);
    c[LuckNumber] = QStringLiteral("№");
    c[LuckAge] = QStringLiteral("Возраст");
    c[LuckDates] = QStringLiteral("Даты");
    c[LuckPillar] = QStringLiteral("Столп");
    c[LuckGod] = QStringLiteral("Божество ствола");
    c[LuckRelations] = QStringLiteral("Отношения с картой");
    return c;
}

QStringList TYearsPage::YearColumns() {
    QStringList c(YearColumnCount);
    c[YearNumber] = QStringLiteral("Год");
    c[YearStart] = QStringLiteral("Начало");
    c[YearPillar] = QStringLiteral("Столп");
    c[YearGod] = QStringLiteral("Божество ствола");
    c[YearHidden] = QStringLiteral("Скрытые стволы");
    c[YearLuck] = QStringLiteral("Столп удачи");
    c[YearRelations] = QStringLiteral("Отношения с картой и столпом удачи");
    return c;
}

TYearsPage::TYearsPage(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TYearsPage>()) {
    ui_->setupUi(this);
    SetUpTable(*ui_->Table_Luck, LuckColumns());
    SetUpTable(*ui_->Table_Years, YearColumns());
    ui_->Label_LuckTable->setBuddy(ui_->Table_Luck);
    setFocusProxy(ui_->Table_Luck);  // the page's first field when the page is chosen
    SetUpSpan();
    ShowYears(std::nullopt);
}

TYearsPage::~TYearsPage() = default;

void TYearsPage::SetUpSpan() {
    ui_->Label_From->setBuddy(ui_->Spin_From);
    ui_->Label_To->setBuddy(ui_->Spin_To);
    for (QSpinBox* spin : {ui_->Spin_From, ui_->Spin_To}) {
        // Both boxes share the core's year range, so no span can name a year outside what can be
        // read.
        spin->setRange(FirstReadingYear, LastReadingYear);
        spin->setAccessibleDescription(QStringLiteral("Годы от %1 до %2").arg(FirstReadingYear).arg(LastReadingYear));
    }
    // The flag tells SpanChanged which box moved, so that the other box is the one adjusted.
    connect(ui_->Spin_From, &QSpinBox::valueChanged, this, [this] { SpanChanged(true); });
    connect(ui_->Spin_To, &QSpinBox::valueChanged, this, [this] { SpanChanged(false); });
}

YearRange TYearsPage::Span() const { return {ui_->Spin_From->value(), ui_->Spin_To->value()}; }

void TYearsPage::SpanChanged(bool fromChanged) {
    // The first year never after the last: the other box follows the one changed.
    QSpinBox* other = fromChanged ? ui_->Spin_To : ui_->Spin_From;
    const YearRange span = Span();
    // Raising "from" to 2030 while "to" is 2025 sets "to" to 2030; lowering "to" to 2000 while
    // "from" is 2010 sets "from" to 2000. The blocker keeps that adjustment from calling
    // SpanChanged again, so FillYears runs once.
    if (span.first > span.last) {
        const QSignalBlocker quiet(other);
        other->setValue(fromChanged ? span.first : span.last);
    }
    FillYears();
}

void TYearsPage::ShowYears(const std::optional<ChartYears>& years) {
    years_ = years;
    // The span is set from today only at the first chart; charts shown later keep whatever span
    // the user chose.
    if (years_ && !spanSet_) {
        // The current year and the ten before and after it.
        spanSet_ = true;
        // Without a year for today, FirstReadingYear stands in, and the span then opens at the
        // first readable year.
        const int now = YearOn(std::chrono::sys_days{Today()}).value_or(FirstReadingYear);
        // The blockers keep these setValue calls from refilling the years' table before the refill
        // below.
        const QSignalBlocker quietFrom(ui_->Spin_From);
        const QSignalBlocker quietTo(ui_->Spin_To);
        ui_->Spin_From->setValue(std::max(FirstReadingYear, now - 10));
        ui_->Spin_To->setValue(std::min(LastReadingYear, now + 10));
    }
    ui_->Spin_From->setEnabled(years_.has_value());
    ui_->Spin_To->setEnabled(years_.has_value());
    FillLuck();
    FillYears();
    // Lets the window ask for the new sizeHint after the tables have changed.
    updateGeometry();
}

void TYearsPage::FillLuck() {
    QTableWidget& t = *ui_->Table_Luck;
    t.clearContents();
    if (!years_) {
        t.setRowCount(0);
        ui_->Label_LuckTable->setText(QStringLiteral("Столпы удачи по датам"));
        return;
    }
    ui_->Label_LuckTable->setText(QStringLiteral("Столпы удачи по датам (начало по дням: ") +
                                  Q(LuckStartInDaysText(years_->luckStart)) + QLatin1Char(')'));
    // The index of today's luck pillar, compared below with each pillar's own index to mark its
    // row.
    const int now = LuckPillarOn(*years_, std::chrono::sys_days{Today()});
    t.setRowCount(LuckPillarCount);
    for (const DatedLuckPillar& l : years_->luck) {
        QStringList cells(LuckColumnCount);
        const QString number = QString::number(l.index);
        cells[LuckNumber] = l.index == now ? number + QStringLiteral(" — ") + Now : number;
        cells[LuckAge] = Q(LuckAgeText(l));
        cells[LuckDates] = Q(LuckDatesText(l));
        cells[LuckPillar] = Q(PillarText(l.pillar));
        cells[LuckGod] = Q(TermText(Describe(l.stemGod)));
        cells[LuckRelations] = RelationLines(l.relations, [](std::string& out, const Relation& r) {
            AppendRelationText(out, r);
        });
        // A pillar's row is its index minus one, so indexes count from 1 up to LuckPillarCount.
        SetRow(t, l.index - 1, cells, QStringLiteral("Столп удачи ") + number, l.index == now);
    }
    FitCells(t);
}

void TYearsPage::FillYears() {
    QTableWidget& t = *ui_->Table_Years;
    t.clearContents();
    if (!years_) {
        t.setRowCount(0);
        return;
    }
    const YearRange span = Span();
    const std::optional<int> now = YearOn(std::chrono::sys_days{Today()});
    // The span gives the row count: 2016 to 2036 is 21 rows. A year that ReadYear cannot read
    // leaves its row empty.
    t.setRowCount(span.last - span.first + 1);
    for (int year = span.first; year <= span.last; ++year) {
        const auto y = ReadYear(*years_, year);
        if (!y) continue;
        QStringList cells(YearColumnCount);
        const QString number = QString::number(year);
        cells[YearNumber] = year == now ? number + QStringLiteral(" — ") + Now : number;
        std::string start;
        AppendYearStart(start, y->start);
        cells[YearStart] = Q(start);
        cells[YearPillar] = Q(PillarText(y->pillar));
        cells[YearGod] = Q(TermText(Describe(y->stemGod)));
        cells[YearHidden] = Q(HiddenStemsText(*y, "\n"));
        cells[YearLuck] = Q(LuckInForceText(*years_, *y));
        cells[YearRelations] = RelationLines(y->relations, [&y](std::string& out, const Relation& r) {
            // A year's relations are worded together with the luck pillar in force and the one
            // that follows it.
            AppendRelationText(out, r, y->luck, y->nextLuck);
        });
        SetRow(t, year - span.first, cells, QStringLiteral("Год ") + number, year == now);
    }
    FitCells(t);
}

QSize TYearsPage::sizeHint() const {
    // Only as the page shown: the window opens at the size of its first page
    // and grows when this one is chosen (TDetail::GrowToPage).
    if (!isVisible()) return minimumSizeHint();
    // The years' table only needs to show four years; the rest of the span scrolls.
    constexpr int VisibleYears = 4;
    const QSize luck = TableSize(*ui_->Table_Luck, LuckPillarCount);
    const QSize years = TableSize(*ui_->Table_Years, VisibleYears);
    const QSize around = QWidget::sizeHint();  // labels, the span's row, spacing, and the tables' own hints
    const QSize tables = ui_->Table_Luck->sizeHint() + QSize(0, ui_->Table_Years->sizeHint().height());
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ui_->Table_Years);
    // Height takes the layout's own hint, swaps the tables' own hints for the full luck table plus
    // four year rows. Width is the widest of the layout, the luck table, and the years' table plus
    // a scroll bar.
    return {std::max({around.width(), luck.width(), years.width() + bar}),
            around.height() - tables.height() + luck.height() + years.height()};
}

}  // namespace korvilen::ui
