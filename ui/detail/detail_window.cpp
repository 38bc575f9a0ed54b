#include "detail_window.h"

#include "application.h"
#include "calculation/chart_text.h"
#include "dialog_fit.h"
#include "ui_Unit_Detail.h"
#include "years_page.h"
#include "window_look.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QHeaderView>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableWidgetItem>

#include <algorithm>
#include <string>

namespace korvilen::ui {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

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
    QStringList rows;
    for (std::size_t line = 0; line < DetailLineCount; ++line) rows << Q(DetailLineCaption(static_cast<DetailLine>(line)));
    return rows;
}

QStringList TDetail::ColumnCaptions() {
    QStringList columns;
    for (const std::string_view caption : PillarCaptions) columns << Q(caption);
    return columns;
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
    // Two figures side by side want a word why; the help says the rest.
    ui_->Label_LuckNote->setText(
        QStringLiteral("Здесь возраст начала столпов удачи посчитан по дням от рождения до соседней границы "
                       "солнечного месяца (три дня — один год), а в главном окне — только по числу месяца "
                       "рождения. <a href=\"#%1\">Подробнее — в справке</a>.")
            .arg(LuckHelpTopic));
    ui_->Label_LuckNote->setAccessibleName(ui_->Label_LuckNote->text().remove(QRegularExpression(QStringLiteral("<[^>]*>"))));
    connect(ui_->Label_LuckNote, &QLabel::linkActivated, this,
            [](const QString& link) { Guarded([&link] { Application::HelpTopic(link.mid(1)); }); });
    ui_->Label_RelationsCaption->setBuddy(ui_->Label_Relations);
    ui_->Label_Relations->setFocusPolicy(Qt::StrongFocus);
    connect(ui_->Button_Close, &QPushButton::clicked, this, &QDialog::close);
    SetUpActions();
    SetUpPages();
    ShowChart(std::nullopt, {}, QString());
}

void TDetail::SetUpActions() {
    copyAction_ = new QAction(QStringLiteral("Копировать подробную карту"), this);
    copyAction_->setShortcut(QKeySequence::Copy);
    // Ctrl+C copies the chart wherever the focus is in the window, a cell
    // of the table included, which would copy only itself.
    copyAction_->setShortcutContext(Qt::WindowShortcut);
    connect(copyAction_, &QAction::triggered, this, [this] { Guarded([this] { CopyChart(); }); });
    copyCellAction_ = new QAction(QStringLiteral("Копировать ячейку"), this);
    connect(copyCellAction_, &QAction::triggered, this, [this] { Guarded([this] { CopyCell(); }); });
    helpAction_ = new QAction(QStringLiteral("Справка"), this);
    helpAction_->setShortcut(QKeySequence::HelpContents);
    connect(helpAction_, &QAction::triggered, this, [] { Guarded([] { Application::HelpTopic(HelpTopic); }); });
    addActions({copyAction_, copyCellAction_, helpAction_});

    // The window's own menu everywhere on it: the labels give up theirs (a
    // label's menu would copy only its own text), the table and its headings
    // pass the request on to the window.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowMenu(mapToGlobal(at)); });
    for (QLabel* label : findChildren<QLabel*>()) label->setContextMenuPolicy(Qt::NoContextMenu);
    // Shift+F10 is the menu key of keyboards without one; Qt leaves it to programs.
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this), &QShortcut::activated, this, [this] {
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != this) focus = this;
        ShowMenu(focus->mapToGlobal(focus->rect().center()));
    });
}

QList<QAction*> TDetail::ContextMenuActions() const { return {copyAction_, copyCellAction_, helpAction_}; }

void TDetail::ShowMenu(const QPoint& globalPos) {
    const QTableWidgetItem* cell = ui_->Table->currentItem();
    copyCellAction_->setEnabled(cell && !cell->text().isEmpty());
    QMenu menu(this);
    menu.addAction(copyAction_);
    menu.addAction(copyCellAction_);
    menu.addSeparator();
    menu.addAction(helpAction_);
    menu.exec(globalPos);
}

QString TDetail::DetailedText() const {
    if (!chart_) return {};
    std::string text;
    AppendInputLine(text, birth_);
    text += "\n\n";
    AppendDetailedText(text, *chart_, startAge_.toStdString());
    return Q(text);
}

QString TDetail::DetailedHtml() const {
    if (!chart_) return {};
    std::string table;
    AppendDetailedHtml(table, *chart_);
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>\n<p><b>%1</b></p>\n")
               .arg(Title(birth_, name_).toHtmlEscaped()) +
           Q(table) +
           QStringLiteral("<p>%1 %2</p>\n</body></html>\n")
               .arg(ui_->Label_LuckCaption->text().toHtmlEscaped(),
                    Q(LuckStartText(*chart_, startAge_.toStdString())).toHtmlEscaped());
}

void TDetail::CopyChart() {
    if (!chart_) return;
    auto* copied = new QMimeData;
    copied->setText(DetailedText());
    copied->setHtml(DetailedHtml());
    QGuiApplication::clipboard()->setMimeData(copied);
}

void TDetail::CopyCell() {
    if (const QTableWidgetItem* cell = ui_->Table->currentItem(); cell && !cell->text().isEmpty())
        QGuiApplication::clipboard()->setText(cell->text());
}

TDetail::~TDetail() = default;

void TDetail::SetUpTable() {
    QTableWidget& t = *ui_->Table;
    t.setFont(WithCjk(font(), 13));
    t.setRowCount(static_cast<int>(DetailLineCount));
    t.setColumnCount(static_cast<int>(PillarCaptions.size()));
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
    chart_ = chart;
    birth_ = birth;
    startAge_ = startAge;
    name_ = name;
    copyAction_->setEnabled(chart.has_value());

    const QStringList rows = RowCaptions();
    const QStringList columns = ColumnCaptions();
    std::optional<DetailedTable> table;
    if (chart) table = TabulateDetailed(*chart);
    QTableWidget& t = *ui_->Table;
    for (int c = 0; c < columns.size(); ++c) {
        for (int r = 0; r < rows.size(); ++r) {
            QStringList lines;
            if (table)
                for (const std::string& line : table->Cell(static_cast<DetailLine>(r), static_cast<std::size_t>(c)))
                    lines << Q(line);
            auto* item = new QTableWidgetItem(lines.join(QLatin1Char('\n')));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // A screen reader names the cell by its column and row, then reads it.
            const QString place = columns[c] + QStringLiteral(", ") + rows[r];
            const QString value = lines.isEmpty() ? QStringLiteral("пусто") : lines.join(QStringLiteral("; "));
            item->setData(Qt::AccessibleTextRole, place + QStringLiteral(": ") + value);
            item->setData(Qt::AccessibleDescriptionRole,
                          QStringLiteral("Столбец: ") + columns[c] + QStringLiteral("; строка: ") + rows[r]);
            t.setItem(r, c, item);
        }
    }
    // The headings carry the pillars' characters: "ЧАС  壬辰".
    QStringList headings = columns;
    if (table)
        for (int c = 0; c < columns.size(); ++c) headings[c] += QStringLiteral("  ") + Q(table->pillars[static_cast<std::size_t>(c)]);
    t.setHorizontalHeaderLabels(headings);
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
    // included, as far as the screen allows: asked of the layout while the
    // table is held at a size. Afterwards the table may be smaller or larger
    // again, so that the window can give up what the screen lacks (the table
    // scrolls there) or be enlarged.
    const auto windowAround = [this, &t](QSize table) {
        t.setFixedSize(table);
        // Inner layouts first: the window's layout keeps the page's old hint otherwise.
        InvalidateAll(*ui_->Page_Pillars->layout());  // the relations' row changes its height
        ui_->Page_Pillars->updateGeometry();
        ui_->Page_Years->updateGeometry();
        ui_->Tabs->updateGeometry();
        layout()->invalidate();
        return sizeHint();
    };
    const QSize room = AvailableArea(*this).size().shrunkBy(FrameMargins(*this));
    // A scroll bar along one side takes room from the other.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &t);
    const int around = windowAround(whole).width() - whole.width();
    QSize window(std::min(whole.width() + around, room.width()), 0);
    QSize table(window.width() - around, whole.height());
    if (table.width() < whole.width()) table.rheight() += bar;
    // The height at that width: the note below the table wraps on a narrow window.
    windowAround(table);
    window.setHeight(hasHeightForWidth() ? heightForWidth(window.width()) : sizeHint().height());
    if (window.height() > room.height()) window.setWidth(std::min(window.width() + bar, room.width()));
    t.setMinimumSize(0, 0);
    t.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    ui_->Page_Pillars->layout()->invalidate();
    layout()->invalidate();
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
