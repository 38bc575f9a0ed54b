#include "detail_window.h"

#include "calculation/chart_text.h"
#include "chart/catalogue.h"
#include "dialog_fit.h"
#include "ui_Unit_Detail.h"
#include "years_page.h"
#include "window_look.h"

#include <QAbstractButton>
#include <QFont>
#include <QHeaderView>
#include <QLayout>
#include <QPainter>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableWidgetItem>

#include <algorithm>
#include <array>
#include <string>

namespace korvilen::ui {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// "壬  Жэнь (9) - ЯВ"
QString StemText(int gan) {
    const GanRow& row = GanTable[static_cast<std::size_t>(gan - 1)];
    return Q(row.glyph) + QStringLiteral("  ") + Q(row.label);
}

QString BranchText(int zhi) {
    const ZhiRow& row = ZhiTable[static_cast<std::size_t>(zhi - 1)];
    return Q(row.glyph) + QStringLiteral("  ") + Q(row.label);
}

// The rows of the table, top to bottom.
enum Line : int { StemLine, StemGodLine, BranchLine, HiddenLine, StageLine, NayinLine, LineCount };

// The window's own font with a CJK font beside it, so that the characters
// are drawn in a face made for them when one is installed.
QFont WithCjk(QFont font, int pixelSize) {
    QStringList families = font.families();
    if (families.isEmpty()) families << font.family();
    families << QStringLiteral("WenQuanYi Zen Hei") << QStringLiteral("Noto Sans CJK SC")
             << QStringLiteral("Noto Sans SC") << QStringLiteral("AR PL UMing CN") << QStringLiteral("Droid Sans Fallback");
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}

// The table's top left corner, above the row captions, drawn as a header
// cell of its own with its edge: the style draws a table's corner as a lone
// section without one, so that the first column's heading seemed to reach
// over the row captions.
class CornerCell final : public QObject {
public:
    explicit CornerCell(QWidget& corner) : QObject(&corner) { corner.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* corner = static_cast<QWidget*>(watched);
        QStyleOptionHeader option;
        option.initFrom(corner);
        option.state |= QStyle::State_Enabled;  // a caption cell, not a button that could be off
        option.rect = corner->rect();
        option.orientation = Qt::Horizontal;
        option.position = QStyleOptionHeader::Beginning;
        QPainter painter(corner);
        corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
        return true;
    }
};

// A layout and the layouts inside it forget the sizes they keep.
void InvalidateAll(QLayout& layout) {
    layout.invalidate();
    for (int i = 0; i < layout.count(); ++i)
        if (QLayout* inner = layout.itemAt(i)->layout()) InvalidateAll(*inner);
}

}  // namespace

QStringList TDetail::RowCaptions() {
    QStringList rows(LineCount);
    rows[StemLine] = QStringLiteral("Небесный ствол");
    rows[StemGodLine] = Q(TermText("Божество ствола", TenGodsTerm.hanzi));
    rows[BranchLine] = QStringLiteral("Земная ветвь");
    rows[HiddenLine] = Q(TermText(HiddenStemsTerm));
    rows[StageLine] = Q(TermText("Стадия жизни ствола дня", LifeStagesTerm.hanzi));
    rows[NayinLine] = Q(TermText(NayinTerm));
    return rows;
}

QStringList TDetail::ColumnCaptions() {
    // In the order of PillarPlace, as the main window shows the pillars.
    return {QStringLiteral("ЧАС"), QStringLiteral("ДЕНЬ"), QStringLiteral("МЕСЯЦ"), QStringLiteral("ГОД")};
}

TDetail::TDetail(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TDetail>()) {
    // A window of its own beside the main window, without the help button
    // dialogs get by default; it can be resized, and Escape closes it, as
    // QDialog does.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    SetUpWindowLook(*this, Silver);
    ui_->setupUi(this);
    setFont(WithCjk(font(), font().pixelSize()));
    SetUpTable();
    ui_->Label_LuckCaption->setBuddy(ui_->Label_LuckStart);
    ui_->Label_LuckStart->setFocusPolicy(Qt::StrongFocus);
    ui_->Label_RelationsCaption->setBuddy(ui_->Label_Relations);
    ui_->Label_Relations->setFocusPolicy(Qt::StrongFocus);
    connect(ui_->Button_Close, &QPushButton::clicked, this, &QDialog::close);
    SetUpPages();
    ShowChart(std::nullopt, {}, QString());
}

TDetail::~TDetail() = default;

void TDetail::SetUpTable() {
    QTableWidget& t = *ui_->Table;
    t.setFont(WithCjk(font(), 13));
    t.setHorizontalHeaderLabels(ColumnCaptions());
    t.setVerticalHeaderLabels(RowCaptions());
    t.horizontalHeader()->setSectionsClickable(false);
    t.verticalHeader()->setSectionsClickable(false);
    // The corner selects nothing: a single cell is all one can select.
    t.setCornerButtonEnabled(false);
    if (auto* corner = t.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) new CornerCell(*corner);
}

void TDetail::SetUpPages() {
    // Ctrl+Tab and Ctrl+PgDown to the next page, Ctrl+Shift+Tab and Ctrl+PgUp
    // to the one before, wherever the focus is: a table takes Ctrl+Tab for
    // itself otherwise. The page's first field takes the focus.
    // Shift+Tab comes as Backtab; the key is named as it is pressed.
    const std::pair<QList<QKeySequence>, int> keys[] = {
        {{QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1},
        {{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
          QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         -1},
    };
    for (const auto& [sequences, step] : keys) {
        auto* shortcut = new QShortcut(this);
        shortcut->setKeys(sequences);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] {
            QTabWidget& tabs = *ui_->Tabs;
            tabs.setCurrentIndex((tabs.currentIndex() + step + tabs.count()) % tabs.count());
            tabs.currentWidget()->setFocus();
        });
    }
    ui_->Page_Pillars->setFocusProxy(ui_->Table);
    connect(ui_->Tabs, &QTabWidget::currentChanged, this, [this] { GrowToPage(); });
}

void TDetail::GrowToPage() {
    // The page chosen gets the room it asks for, as far as the screen allows;
    // the window does not shrink again when the user goes back.
    ui_->Page_Years->updateGeometry();
    ui_->Tabs->updateGeometry();
    layout()->invalidate();
    const QSize want = sizeHint().expandedTo(size());
    if (want == size()) return;
    resize(want);
    FitOnScreen(*this);
}

QString TDetail::Title(const ChartInput& birth, const QString& name) {
    std::string summary;
    AppendBirthSummary(summary, birth);
    QString title = QStringLiteral("Подробная карта — ");
    if (!name.isEmpty()) title += name + QStringLiteral(", ");
    return title + Q(summary);
}

void TDetail::ShowChart(const std::optional<DetailedChart>& chart, const ChartInput& birth, const QString& startAge,
                        const QString& name) {
    // Whose chart it is, for the title bar, the task switcher and a screen reader.
    const QString title = chart ? Title(birth, name) : QStringLiteral("Подробная карта");
    setWindowTitle(title);
    setAccessibleName(title);

    const QStringList rows = RowCaptions();
    const QStringList columns = ColumnCaptions();
    for (int c = 0; c < columns.size(); ++c) {
        std::array<QString, LineCount> cells;
        if (chart) {
            const PillarDetail& p = chart->pillars[static_cast<std::size_t>(c)];
            cells[StemLine] = StemText(p.gan);
            cells[StemGodLine] = Q(TermText(p.stemGod ? Describe(*p.stemGod) : DayMaster));
            cells[BranchLine] = BranchText(p.zhi);
            QStringList hidden;
            for (const HiddenStem& h : p.Hidden())
                hidden << Q(GanTable[static_cast<std::size_t>(h.gan - 1)].glyph) + QStringLiteral("  ") +
                              Q(TermText(Describe(h.god)));
            cells[HiddenLine] = hidden.join(QLatin1Char('\n'));
            cells[StageLine] = Q(TermText(Describe(p.stage)));
            cells[NayinLine] = Q(TermText(p.nayin.name));
        }
        for (int r = 0; r < LineCount; ++r) {
            auto* item = new QTableWidgetItem(cells[static_cast<std::size_t>(r)]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // A screen reader names the cell by its column and row, then reads it.
            const QString place = columns[c] + QStringLiteral(", ") + rows[r];
            const QString value = item->text().isEmpty() ? QStringLiteral("пусто")
                                                         : QString(item->text()).replace(QLatin1Char('\n'), QStringLiteral("; "));
            item->setData(Qt::AccessibleTextRole, place + QStringLiteral(": ") + value);
            item->setData(Qt::AccessibleDescriptionRole,
                          QStringLiteral("Столбец: ") + columns[c] + QStringLiteral("; строка: ") + rows[r]);
            ui_->Table->setItem(r, c, item);
        }
    }
    // The headings carry the pillars' characters: "ЧАС  壬辰".
    QStringList headings = columns;
    if (chart)
        for (int c = 0; c < columns.size(); ++c) {
            const PillarDetail& p = chart->pillars[static_cast<std::size_t>(c)];
            headings[c] += QStringLiteral("  ") + Q(GanTable[static_cast<std::size_t>(p.gan - 1)].glyph) +
                           Q(ZhiTable[static_cast<std::size_t>(p.zhi - 1)].glyph);
        }
    ui_->Table->setHorizontalHeaderLabels(headings);
    const QString luck = chart ? Q(LuckStartText(*chart, startAge.toStdString())) : QString();
    ui_->Label_LuckStart->setText(luck);
    ui_->Label_LuckStart->setAccessibleName(ui_->Label_LuckCaption->text() + QLatin1Char(' ') + luck);
    FitToTable();
}

void TDetail::ShowYears(const std::optional<ChartYears>& years) {
    QStringList relations;
    if (years) {
        std::string text;
        for (const Relation& r : years->relations) {
            text.clear();
            AppendChartRelationText(text, r);
            relations << Q(text);
        }
        if (relations.isEmpty()) relations << QStringLiteral("нет");
    }
    ui_->Label_Relations->setText(relations.join(QLatin1Char('\n')));
    ui_->Label_Relations->setAccessibleName(ui_->Label_RelationsCaption->text() + QLatin1Char(' ') +
                                            relations.join(QStringLiteral("; ")));
    ui_->Page_Years->ShowYears(years);
    FitToTable();
}

void TDetail::FitToTable() {
    // Each column and row as wide and high as its texts, with some air; an
    // empty table keeps a readable width.
    QTableWidget& t = *ui_->Table;
    ensurePolished();  // sizes as they will be shown, in the style's fonts and margins
    t.resizeColumnsToContents();
    t.resizeRowsToContents();
    constexpr int MinColumn = 150, ColumnAir = 12, RowAir = 6;
    QSize whole(t.verticalHeader()->sizeHint().width() + 2 * t.frameWidth(),
                t.horizontalHeader()->sizeHint().height() + 2 * t.frameWidth());
    for (int c = 0; c < t.columnCount(); ++c) {
        t.setColumnWidth(c, std::max(MinColumn, t.columnWidth(c) + ColumnAir));
        whole.rwidth() += t.columnWidth(c);
    }
    for (int r = 0; r < t.rowCount(); ++r) {
        t.setRowHeight(r, t.rowHeight(r) + RowAir);
        whole.rheight() += t.rowHeight(r);
    }

    // The window as large as the whole table needs, what lies around it
    // included: asked of the layout while the table may not be smaller.
    // Afterwards the table may be smaller again, so that the window can
    // give up what the screen lacks and the table scrolls.
    const auto relayout = [this] {
        // Inner layouts first: the window's layout keeps the page's old hint otherwise.
        InvalidateAll(*ui_->Page_Pillars->layout());  // the relations' row changes its height
        ui_->Page_Pillars->updateGeometry();
        ui_->Page_Years->updateGeometry();
        ui_->Tabs->updateGeometry();
        layout()->invalidate();
    };
    t.setMinimumSize(whole);
    relayout();
    QSize window = sizeHint();
    t.setMinimumSize(0, 0);
    relayout();
    // A scroll bar along one side takes room from the other.
    const QSize room = AvailableArea(*this).size().shrunkBy(FrameMargins(*this));
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &t);
    if (window.width() > room.width()) window.rheight() += bar;
    if (window.height() > room.height()) window.rwidth() += bar;
    resize(window);
    FitOnScreen(*this);
}

void TDetail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!placed_) {
        placed_ = true;
        CentreOn(*this, AvailableArea(*this));
        FitOnScreen(*this);
    }
}

}  // namespace korvilen::ui
