#include "detail_window.h"

#include "calculation/chart_text.h"
#include "chart/catalogue.h"
#include "ui_Unit_Detail.h"
#include "window_look.h"

#include <QFont>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTableWidgetItem>

#include <algorithm>
#include <array>
#include <string>

namespace korvilen::ui {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// "Прямая печать (正印)"
QString TermText(const Term& t) { return Q(t.ru) + QStringLiteral(" (") + Q(t.hanzi) + QLatin1Char(')'); }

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

}  // namespace

QStringList TDetail::RowCaptions() {
    QStringList rows(LineCount);
    rows[StemLine] = QStringLiteral("Небесный ствол");
    rows[StemGodLine] = QStringLiteral("Божество ствола (") + Q(TenGodsTerm.hanzi) + QLatin1Char(')');
    rows[BranchLine] = QStringLiteral("Земная ветвь");
    rows[HiddenLine] = TermText(HiddenStemsTerm);
    rows[StageLine] = QStringLiteral("Стадия жизни ствола дня (") + Q(LifeStagesTerm.hanzi) + QLatin1Char(')');
    rows[NayinLine] = TermText(NayinTerm);
    return rows;
}

QStringList TDetail::ColumnCaptions() {
    // In the order of PillarPlace, as the main window shows the pillars.
    return {QStringLiteral("ЧАС"), QStringLiteral("ДЕНЬ"), QStringLiteral("МЕСЯЦ"), QStringLiteral("ГОД")};
}

TDetail::TDetail(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TDetail>()) {
    // A window of its own beside the main window, without the help button
    // dialogs get by default; Escape closes it, as QDialog does.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    SetUpWindowLook(*this, Silver);
    ui_->setupUi(this);
    setFont(WithCjk(font(), font().pixelSize()));
    ui_->Table->setFont(WithCjk(font(), 13));
    ui_->Table->setHorizontalHeaderLabels(ColumnCaptions());
    ui_->Table->setVerticalHeaderLabels(RowCaptions());
    ui_->Table->horizontalHeader()->setSectionsClickable(false);
    ui_->Table->verticalHeader()->setSectionsClickable(false);
    ui_->Label_LuckCaption->setBuddy(ui_->Label_LuckStart);
    ui_->Label_LuckStart->setFocusPolicy(Qt::StrongFocus);
    connect(ui_->Button_Close, &QPushButton::clicked, this, &QDialog::close);
    ShowChart(std::nullopt, QString());
}

TDetail::~TDetail() = default;

void TDetail::ShowChart(const std::optional<DetailedChart>& chart, const QString& startAge) {
    const QStringList rows = RowCaptions();
    const QStringList columns = ColumnCaptions();
    for (int c = 0; c < columns.size(); ++c) {
        std::array<QString, LineCount> cells;
        if (chart) {
            const PillarDetail& p = chart->pillars[static_cast<std::size_t>(c)];
            cells[StemLine] = StemText(p.gan);
            cells[StemGodLine] = TermText(p.stemGod ? Describe(*p.stemGod) : DayMaster);
            cells[BranchLine] = BranchText(p.zhi);
            QStringList hidden;
            for (const HiddenStem& h : p.Hidden())
                hidden << Q(GanTable[static_cast<std::size_t>(h.gan - 1)].glyph) + QStringLiteral("  ") +
                              TermText(Describe(h.god));
            cells[HiddenLine] = hidden.join(QLatin1Char('\n'));
            cells[StageLine] = TermText(Describe(p.stage));
            cells[NayinLine] = TermText(p.nayin.name);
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
    FitTable();
}

void TDetail::FitTable() {
    // The whole table without scrolling: its size is that of its contents.
    QTableWidget& t = *ui_->Table;
    t.resizeColumnsToContents();
    t.resizeRowsToContents();
    // Some air around each text, and an empty table keeps a readable width.
    constexpr int MinColumn = 150, ColumnAir = 12, RowAir = 6;
    int width = t.verticalHeader()->sizeHint().width() + 2 * t.frameWidth();
    for (int c = 0; c < t.columnCount(); ++c) {
        t.setColumnWidth(c, std::max(MinColumn, t.columnWidth(c) + ColumnAir));
        width += t.columnWidth(c);
    }
    int height = t.horizontalHeader()->sizeHint().height() + 2 * t.frameWidth();
    for (int r = 0; r < t.rowCount(); ++r) {
        t.setRowHeight(r, t.rowHeight(r) + RowAir);
        height += t.rowHeight(r);
    }
    t.setFixedSize(width, height);
    t.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // On a screen too small for the whole table (a laptop at a scale factor
    // of 2 offers 683 × 384), the table gives up what the screen lacks and
    // scrolls, so the window and its button stay on the screen.
    layout()->activate();
    const QRect available = screen()->availableGeometry();
    // The frame the window system puts around the window, once it has one;
    // until then a title bar's height.
    QSize frame = frameGeometry().size() - size();
    if (frame.isNull()) frame = QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    const QSize need = layout()->totalMinimumSize() + frame;
    const int spareWidth = available.width() - need.width();  // negative: too wide
    const int spareHeight = available.height() - need.height();
    if (spareWidth < 0 || spareHeight < 0) {
        t.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        t.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // A scroll bar along one side takes room from the other: the table
        // grows by it there, as far as the screen allows.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &t);
        const int fitWidth = spareWidth < 0 ? width + spareWidth : width + std::min(bar, spareWidth);
        const int fitHeight = spareHeight < 0 ? height + spareHeight : height + std::min(bar, spareHeight);
        t.setFixedSize(fitWidth, fitHeight);
        layout()->activate();  // the window takes its new size now, before it is placed
    }
}

void TDetail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!placed_) {
        placed_ = true;
        FitTable();  // again, now that the window's frame is known
        CentreOn(*this, screen()->availableGeometry());
    }
}

}  // namespace korvilen::ui
