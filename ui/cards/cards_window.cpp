/*
 * The card index window: a table model (Rows) that keeps every card with its folded search text,
 * an order sorted by the chosen column and the rows the search leaves, and the TCards dialog that
 * wires the table, search field, buttons and keys to it. Cards flow from index_.All() through Fill
 * into Rows::SetCards, and each keystroke in the search field goes through SearchChanged to
 * Rows::SetSearch. Every action reads the selection through ChosenCards, changes the index, then
 * calls Reload, which reads the cards again and chooses them again by id. deleted_ holds only the
 * last deletion, and it is cleared when the window hides.
 */
#include "cards_window.h"

#include "application.h"
#include "calculation/chart_text.h"
#include "card_dialog.h"
#include "cards/exchange.h"
#include "cards/fold.h"
#include "dialog_fit.h"
#include "import_dialog.h"
#include "keyboard.h"
#include "text.h"
#include "ui_Unit_Cards.h"
#include "window_look.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_set>

namespace korvilen::ui {
namespace {

// The order here is the order of ColumnCaptions, of the widths in the constructor and of the cases
// in Text and Less; ColumnCount is the number of real columns and sizes those arrays.
enum Column : int { NameColumn, DateColumn, HourColumn, SexColumn, PillarColumn, GroupColumn, ColumnCount };

constexpr std::array<const char*, ColumnCount> ColumnCaptions{
    "Имя", "Дата рождения", "Время рождения", "Пол", "Дневной столп", "Группа"};

// What the export writes, by the file's extension.
struct ExportType {
    const char* filter;
    const char* suffix;
};
// Entry 1 must stay the CSV one: ExportClick compares the chosen filter with filters[1] and takes
// ExportTypes[1] for it. Entry 0 gives the default suffix and is the only filter import offers.
constexpr std::array<ExportType, 2> ExportTypes{{
    {"Картотека Корвилена, JSON (*.json)", "json"},
    {"Таблица CSV для LibreOffice и Excel (*.csv)", "csv"},
}};

// Falls back to the home folder when the platform reports no documents folder or the path is not a
// directory.
QString DocumentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

// The message reads "what «file»: reason" and is carried as UTF-8 in a std::runtime_error; the
// actions that call this stop at the throw.
[[noreturn]] void ThrowFileError(const QString& what, const QString& fileName, const QString& reason) {
    throw std::runtime_error(ToUtf8(QStringLiteral("%1 «%2»: %3").arg(what, fileName, reason)));
}

}  // namespace

// The cards as rows of the table. Each card's search text (its name, group
// and notes folded: case and ё/е aside) is made once, when the cards are
// read; the table's order is kept as a list of the cards sorted by the
// chosen column, and the rows are the cards of that list the search leaves.
// So a keystroke is one pass over the search texts, in the order already
// there (and, as the search grows, over the rows it left before), and the
// texts of a row are made only when the table paints it. A filter and sort
// model over a model of every row, with Russian collation keys, took most
// of the window's 150 ms to open and of a keystroke's 16 ms.
class TCards::Rows final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The cards are taken by value and each is moved into its entry. A '\n' between the folded
    // fields keeps a search without a newline from matching across two fields. For example, a
    // folded name of 8 bytes and a group of 5 give nameEnd 8, the group at bytes 9 to 13, groupEnd
    // 14, and the notes from byte 15.
    void SetCards(std::vector<cards::Card> cards) {
        beginResetModel();
        entries_.clear();
        entries_.reserve(cards.size());
        for (cards::Card& c : cards) {
            std::string search = cards::FoldForSearch(c.name);
            const std::size_t nameEnd = search.size();
            search += '\n';
            search += cards::FoldForSearch(c.group);
            const std::size_t groupEnd = search.size();
            search += '\n';
            search += cards::FoldForSearch(c.notes);
            // pillar -1: not yet worked out; Less fills it in only when the table is sorted by
            // that column.
            entries_.push_back(Entry{std::move(c), std::move(search), nameEnd, groupEnd, -1});
        }
        // order_ starts as 0..n-1, then it is sorted by the current column_ and sortOrder_ and
        // filtered by the current search_, so a reload keeps both the sort and the search.
        order_.resize(entries_.size());
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
        Sort();
        Filter(false);
        endResetModel();
    }

    // Leaves the rows whose texts hold `folded`; the rows keep their order.
    void SetSearch(std::string folded) {
        // With the same text, nothing is reset, so the view keeps its selection.
        if (folded == search_) return;
        // Typed on: what the longer text finds lies among what the shorter found.
        const bool narrower = !search_.empty() && folded.find(search_) != std::string::npos;
        search_ = std::move(folded);
        // The reset drops the view's selection; SearchChanged chooses the same cards again
        // afterwards.
        beginResetModel();
        Filter(narrower);
        endResetModel();
    }
    bool Searching() const noexcept { return !search_.empty(); }

    int Count() const noexcept { return static_cast<int>(entries_.size()); }
    int Shown() const noexcept { return static_cast<int>(rows_.size()); }
    const cards::Card& CardAt(int row) const { return At(row).card; }
    // The rows of cards, in order; those the search hides are left out.
    std::vector<int> RowsOf(const std::vector<std::int64_t>& ids) const {
        const std::unordered_set<std::int64_t> wanted(ids.begin(), ids.end());
        std::vector<int> rows;
        for (int r = 0; r < Shown() && rows.size() < wanted.size(); ++r)
            if (wanted.contains(CardAt(r).id)) rows.push_back(r);
        return rows;
    }

    // A flat table: only the invisible root has rows and columns.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : Shown(); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const cards::Card& c = CardAt(index.row());
        // Cell texts are not stored; they are made again each time the view asks for a cell.
        if (role == Qt::DisplayRole) return Text(c, index.column());
        // A screen reader names the cell by its column, then reads it.
        if (role == Qt::AccessibleTextRole)
            return QString::fromUtf8(ColumnCaptions[static_cast<std::size_t>(index.column())]) + QStringLiteral(": ") +
                   Text(c, index.column());
        // Only the name cell has a tooltip, and only when the card has notes: the first 500 bytes
        // of them.
        if (role == Qt::ToolTipRole && index.column() == NameColumn && !c.notes.empty())
            return ToQString(c.notes.substr(0, 500));
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
            return QString::fromUtf8(ColumnCaptions[static_cast<std::size_t>(section)]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // A click on a heading: the chosen rows stay chosen (the view keeps them
    // as persistent indexes, moved here to their new rows).
    void sort(int column, Qt::SortOrder order) override {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        std::vector<int> entries;
        for (const QModelIndex& i : before) entries.push_back(rows_[static_cast<std::size_t>(i.row())]);
        column_ = column;
        sortOrder_ = order;
        Sort();
        std::vector<int> rowOf(entries_.size(), -1);
        // search_ is unchanged, so the new rows_ holds the same entries as before, only reordered.
        // Every entry in `entries` therefore gets a row in rowOf.
        Filter(false);
        for (std::size_t r = 0; r < rows_.size(); ++r) rowOf[static_cast<std::size_t>(rows_[r])] = static_cast<int>(r);
        QModelIndexList after;
        for (int k = 0; k < before.size(); ++k)
            after << index(rowOf[static_cast<std::size_t>(entries[static_cast<std::size_t>(k)])], before[k].column());
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    struct Entry {
        cards::Card card;
        std::string search;  // name, group, notes, folded, a line each
        std::size_t nameEnd;
        std::size_t groupEnd;
        int pillar;  // the day pillar's place in the cycle; -1 until sorted by it
    };

    // row is a row of the table: its place in rows_, which gives the entry's place in entries_.
    const Entry& At(int row) const { return entries_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)])]; }

    static QString Text(const cards::Card& c, int column) {
        switch (column) {
        case DateColumn: return ToQString(cards::BirthDateText(c.birth));
        case HourColumn: return ToQString(HourListText(c.birth.hour));
        case SexColumn: return ToQString(cards::SexText(c.birth.sex));
        case PillarColumn: return ToQString(cards::DayPillarText(c.birth));
        case GroupColumn: return ToQString(c.group);
        default: return ToQString(c.name);
        }
    }

    // Names and groups sort by their folded form: for Russian, the order of
    // the alphabet (ё with е), Latin before Cyrillic, case aside.
    bool Less(Entry& x, Entry& y) const {
        const ChartInput& p = x.card.birth;
        const ChartInput& q = y.card.birth;
        switch (column_) {
        case DateColumn: return std::tie(p.year, p.month, p.day, p.hour) < std::tie(q.year, q.month, q.day, q.hour);
        case HourColumn: return p.hour < q.hour;
        case SexColumn: return p.sex < q.sex;
        case PillarColumn:
            // Worked out once for each entry and kept until SetCards builds the entries again.
            if (x.pillar < 0) x.pillar = cards::DayPillarOrder(p);
            if (y.pillar < 0) y.pillar = cards::DayPillarOrder(q);
            return x.pillar < y.pillar;
        case GroupColumn:
            // The group is the part between the two newlines: it starts at nameEnd + 1 and is
            // groupEnd - nameEnd - 1 bytes long.
            return std::string_view(x.search).substr(x.nameEnd + 1, x.groupEnd - x.nameEnd - 1) <
                   std::string_view(y.search).substr(y.nameEnd + 1, y.groupEnd - y.nameEnd - 1);
        default: return std::string_view(x.search).substr(0, x.nameEnd) < std::string_view(y.search).substr(0, y.nameEnd);
        }
    }

    // A stable sort keeps ties in their previous order, so sorting by group after sorting by name
    // leaves each group in name order. Descending order swaps the arguments rather than reversing,
    // so ties keep that order both ways.
    void Sort() {
        std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) {
            Entry& x = entries_[static_cast<std::size_t>(a)];
            Entry& y = entries_[static_cast<std::size_t>(b)];
            return sortOrder_ == Qt::AscendingOrder ? Less(x, y) : Less(y, x);
        });
    }

    // An empty search_ keeps every entry. The result is built in a new vector because `from` may
    // be rows_ itself.
    void Filter(bool narrower) {
        const std::vector<int>& from = narrower ? rows_ : order_;
        std::vector<int> rows;
        rows.reserve(from.size());
        for (const int e : from)
            if (search_.empty() || entries_[static_cast<std::size_t>(e)].search.find(search_) != std::string::npos)
                rows.push_back(e);
        rows_ = std::move(rows);
    }

    std::vector<Entry> entries_;
    std::vector<int> order_;  // every entry, in the table's order
    std::vector<int> rows_;   // the entries the search leaves, in that order
    std::string search_;
    // These defaults match the constructor's sortByColumn(NameColumn, Qt::AscendingOrder).
    int column_ = NameColumn;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

TCards::TCards(cards::CardIndex& index, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TCards>()), index_(index) {
    // A window of its own beside the main window, which may be resized.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    SetUpWindowLook(*this, Silver);
    ui_->setupUi(this);

    // Parented to the window, which deletes it.
    rows_ = new Rows(this);
    QTableView& t = *ui_->Table;
    t.setModel(rows_);
    // Goes through Rows::sort and sets the heading's sort indicator to the name column.
    t.sortByColumn(NameColumn, Qt::AscendingOrder);
    t.verticalHeader()->hide();
    t.horizontalHeader()->setStretchLastSection(true);
    t.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Widths in the order of Column; the last column stretches in any case.
    const std::array<int, ColumnCount> widths{200, 100, 100, 40, 110, 120};
    for (int c = 0; c < ColumnCount; ++c) t.setColumnWidth(c, widths[static_cast<std::size_t>(c)]);

    exportMenu_ = new QMenu(this);
    // UpdateButtons enables these two actions by their position, so their order matters: 0 is all
    // cards, 1 is the chosen ones.
    exportMenu_->addAction(QStringLiteral("Все карточки…"), this, [this] { ExportClick(false); });
    exportMenu_->addAction(QStringLiteral("Выбранные карточки…"), this, [this] { ExportClick(true); });
    ui_->Button_Export->setMenu(exportMenu_);

    const QString path = ToQString(index_.Path());
    ui_->Label_File->setText(QStringLiteral("Файл картотеки: %1").arg(path));
    ui_->Label_File->setAccessibleName(ui_->Label_File->text());

    connect(ui_->Edit_Search, &QLineEdit::textChanged, this, &TCards::SearchChanged);
    connect(ui_->Edit_Search, &QLineEdit::returnPressed, this, [this] { Guarded([this] { OpenClick(); }); });
    connect(&t, &QTableView::activated, this, [this] { Guarded([this] { OpenClick(); }); });
    // Resets and re-sorts can change the selection without a selectionChanged signal, so the
    // buttons follow those as well.
    connect(t.selectionModel(), &QItemSelectionModel::selectionChanged, this, &TCards::UpdateButtons);
    connect(rows_, &QAbstractItemModel::modelReset, this, &TCards::UpdateButtons);
    connect(rows_, &QAbstractItemModel::layoutChanged, this, &TCards::UpdateButtons);
    connect(ui_->Button_Open, &QPushButton::clicked, this, [this] { Guarded([this] { OpenClick(); }); });
    connect(ui_->Button_Edit, &QPushButton::clicked, this, [this] { Guarded([this] { EditClick(); }); });
    connect(ui_->Button_Delete, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteClick(); }); });
    connect(ui_->Button_Undo, &QPushButton::clicked, this, [this] { Guarded([this] { UndoClick(); }); });
    connect(ui_->Button_Import, &QPushButton::clicked, this, [this] { Guarded([this] { ImportClick(); }); });
    // Closing only hides the window; hideEvent then clears the deletion that "Отменить" could
    // restore.
    connect(ui_->Button_Close, &QPushButton::clicked, this, &QDialog::close);
    SetUpKeys();
    // The table is empty here; the cards come only through Fill or Reload.
    UpdateButtons();
    resize(760, 480);
    KeepOnScreen(*this);
}

TCards::~TCards() = default;

void TCards::SetUpKeys() {
    // Shortcuts on the table fire only while it has focus, so Delete or F2 in the search field
    // edit its text. Shortcuts on the window fire anywhere in it.
    const auto key = [this](QKeySequence sequence, QWidget* where, void (TCards::*handler)()) {
        auto* shortcut = new QShortcut(sequence, where);
        shortcut->setContext(where == this ? Qt::WindowShortcut : Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    key(QKeySequence::Delete, ui_->Table, &TCards::DeleteClick);
    key(QKeySequence(Qt::Key_F2), ui_->Table, &TCards::EditClick);
    key(QKeySequence::Undo, this, &TCards::UndoClick);
    key(QKeySequence::Refresh, this, &TCards::Reload);
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        ui_->Edit_Search->setFocus();
        ui_->Edit_Search->selectAll();
    });
    // Down from the search field goes into the list of what it found.
    ui_->Edit_Search->installEventFilter(this);
    // Return presses the focused button, as in every dialog.
    PressButtonsOnReturn(*this);
}

bool TCards::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->Edit_Search && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        // The key is swallowed and focus moves to the table, where the first row is chosen if
        // there is no current one. With no rows shown, the key reaches the field as usual.
        if ((k == Qt::Key_Down || k == Qt::Key_PageDown) && rows_->Shown() > 0) {
            ui_->Table->setFocus();
            if (!ui_->Table->currentIndex().isValid()) ui_->Table->selectRow(0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TCards::Reload() {
    // The ids are taken before Fill, because its reset clears the selection. Cards removed
    // meanwhile are not found, and Choose then picks the first row.
    std::vector<std::int64_t> chosen;
    for (const cards::Card& c : ChosenCards()) chosen.push_back(c.id);
    Fill(index_.All());
    Choose(chosen);
}

void TCards::Fill(std::vector<cards::Card> cards) {
    rows_->SetCards(std::move(cards));
    UpdateCount();
    UpdateButtons();
}

// Selects whole rows, column 0 to the last, so selectedRows counts them. ClearAndSelect replaces
// any earlier selection. The current index is set with NoUpdate so that it does not change the
// selection again. With no ids shown, the first row is chosen; with no rows at all, the selection
// is only cleared.
void TCards::Choose(const std::vector<std::int64_t>& ids) {
    QTableView& t = *ui_->Table;
    QItemSelection selection;
    int first = -1;
    for (const int row : rows_->RowsOf(ids)) {
        if (first < 0) first = row;
        selection.select(rows_->index(row, 0), rows_->index(row, ColumnCount - 1));
    }
    // None of them shown: the first row.
    if (first < 0 && rows_->Shown() > 0) {
        first = 0;
        selection.select(rows_->index(0, 0), rows_->index(0, ColumnCount - 1));
    }
    t.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (first >= 0) {
        t.selectionModel()->setCurrentIndex(rows_->index(first, 0), QItemSelectionModel::NoUpdate);
        t.scrollTo(rows_->index(first, 0));
    }
    UpdateButtons();
}

void TCards::SearchChanged() {
    // Read before SetSearch, whose reset clears the selection. A chosen card the new search still
    // finds stays chosen after each keystroke.
    const std::vector<cards::Card> chosen = ChosenCards();
    rows_->SetSearch(cards::FoldForSearch(ToUtf8(ui_->Edit_Search->text())));
    std::vector<std::int64_t> ids;
    for (const cards::Card& c : chosen) ids.push_back(c.id);
    Choose(ids);
    UpdateCount();
}

void TCards::UpdateCount() {
    const int all = rows_->Count();
    const QString text = rows_->Searching()
                             ? QStringLiteral("Найдено: %1 из %2").arg(rows_->Shown()).arg(all)
                             : QStringLiteral("Карточек: %1").arg(all);
    ui_->Label_Count->setText(text);
    ui_->Table->setAccessibleDescription(text + QStringLiteral(". Enter открывает карту, F2 — изменить, Delete — удалить"));
}

void TCards::UpdateButtons() {
    // selectedRows counts only rows with every column selected, which Choose and the row-wise view
    // both produce. Open and edit need exactly one row; delete needs at least one.
    const qsizetype chosen = ui_->Table->selectionModel()->selectedRows().size();
    ui_->Button_Open->setEnabled(chosen == 1);
    ui_->Button_Edit->setEnabled(chosen == 1);
    ui_->Button_Delete->setEnabled(chosen > 0);
    ui_->Button_Undo->setEnabled(!deleted_.empty());
    ui_->Button_Undo->setToolTip(deleted_.size() == 1
                                     ? QStringLiteral("Вернуть карточку «%1»").arg(ToQString(deleted_.front().name))
                                     : QString());
    // Exporting all cards uses the whole index, not only the rows shown, so it needs only a
    // non-empty index.
    exportMenu_->actions().at(0)->setEnabled(rows_->Count() > 0);
    exportMenu_->actions().at(1)->setEnabled(chosen > 0);
}

std::vector<cards::Card> TCards::ShownCards() const {
    std::vector<cards::Card> shown;
    for (int r = 0; r < rows_->Shown(); ++r) shown.push_back(rows_->CardAt(r));
    return shown;
}

std::vector<cards::Card> TCards::ChosenCards() const {
    QModelIndexList chosen = ui_->Table->selectionModel()->selectedRows();
    // The selection lists rows in the order they were clicked; sorting by row gives the cards top
    // to bottom.
    std::ranges::sort(chosen, [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<cards::Card> cards;
    for (const QModelIndex& i : chosen) cards.push_back(rows_->CardAt(i.row()));
    return cards;
}

QTableView* TCards::Table() const { return ui_->Table; }
QLineEdit* TCards::SearchField() const { return ui_->Edit_Search; }

void TCards::OpenClick() {
    const std::vector<cards::Card> chosen = ChosenCards();
    // Enter in the search field opens the one card found, or the chosen one.
    const std::vector<cards::Card> shown = chosen.empty() ? ShownCards() : chosen;
    if (shown.size() != 1) return;
    emit OpenRequested(shown.front());
    // Closing hides the window, and that clears the deletion "Отменить" could restore.
    close();
}

void TCards::EditClick() {
    const std::vector<cards::Card> chosen = ChosenCards();
    if (chosen.size() != 1) return;
    if (const auto saved = TCardDialog::Edit(index_, chosen.front(), this)) {
        // Reload chooses the previously chosen ids; Choose then replaces that with the saved card,
        // or the first row if the search now hides it.
        Reload();
        Choose({saved->id});
    }
}

void TCards::DeleteClick() {
    const std::vector<cards::Card> chosen = ChosenCards();
    if (chosen.empty()) return;
    const QString question =
        chosen.size() == 1
            ? QStringLiteral("Удалить карточку «%1» (%2)?")
                  .arg(ToQString(chosen.front().name), ToQString(cards::BirthDateText(chosen.front().birth)))
            : QStringLiteral("Удалить выбранные карточки (%1)?").arg(chosen.size());
    QMessageBox box(QMessageBox::Question, windowTitle(), question, QMessageBox::NoButton, this);
    QPushButton* remove = box.addButton(QStringLiteral("Удалить"), QMessageBox::DestructiveRole);
    box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    // Delete is the default, so Enter confirms; any other way out leaves clickedButton not equal
    // to remove.
    box.setDefaultButton(remove);
    box.setInformativeText(QStringLiteral("«Отменить» вернёт их, пока окно картотеки открыто."));
    KeepOnScreen(box);
    box.exec();
    if (box.clickedButton() != remove) return;
    std::vector<std::int64_t> ids;
    for (const cards::Card& c : chosen) ids.push_back(c.id);
    // The row below the last deleted one is chosen next.
    const int next = ui_->Table->currentIndex().row();
    // Replaces any earlier deletion: only the latest can be restored.
    deleted_ = index_.Remove(ids);
    Reload();
    if (rows_->Shown() > 0) {
        Choose({rows_->CardAt(std::clamp(next, 0, rows_->Shown() - 1)).id});
    }
    UpdateButtons();
}

void TCards::UndoClick() {
    if (deleted_.empty()) return;
    index_.Restore(deleted_);
    std::vector<std::int64_t> ids;
    // The ids are taken before deleted_ is cleared so the restored cards can be chosen again; any
    // the search hides are skipped, and Choose falls back to the first row.
    for (const cards::Card& c : deleted_) ids.push_back(c.id);
    deleted_.clear();
    Reload();
    Choose(ids);
}

void TCards::ExportClick(bool chosenOnly) {
    const std::vector<cards::Card> cards = chosenOnly ? ChosenCards() : index_.All();
    if (cards.empty()) return;
    QFileDialog dialog(this, QStringLiteral("Экспорт картотеки"), DocumentsFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const ExportType& t : ExportTypes) filters << QString::fromUtf8(t.filter);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromUtf8(ExportTypes.front().suffix));
    dialog.selectFile(QStringLiteral("картотека.json"));
    // Keeps the default suffix in step with the chosen filter, so a name typed without an
    // extension gets .csv or .json.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& filter) {
        dialog.setDefaultSuffix(QString::fromUtf8(ExportTypes[filter == filters[1] ? 1 : 0].suffix));
    });
    KeepOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString fileName = dialog.selectedFiles().front();
    // The extension decides, case aside: "list.CSV" is written as CSV and "list.txt" as JSON. Only
    // a name with no extension follows the chosen filter.
    const bool csv = QFileInfo(fileName).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0 ||
                     (QFileInfo(fileName).suffix().isEmpty() && dialog.selectedNameFilter() == filters[1]);
    const std::string bytes = csv ? cards::CardsToCsv(cards) : cards::CardsToJson(cards);
    // Whole or not at all: a temporary file beside it takes its place when written.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        ThrowFileError(QStringLiteral("Не удалось сохранить картотеку в файл"), fileName, file.errorString());
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit())
        ThrowFileError(QStringLiteral("Не удалось сохранить картотеку в файл"), fileName, file.errorString());
}

void TCards::ImportClick() {
    QFileDialog dialog(this, QStringLiteral("Импорт карточек"), DocumentsFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QString::fromUtf8(ExportTypes.front().filter), QStringLiteral("Все файлы (*)")});
    KeepOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString fileName = dialog.selectedFiles().front();
    const QString what = QStringLiteral("Ничего не импортировано из файла");
    QFile file(fileName);
    // The size first: a file far larger than any index is not read at all.
    if (QFileInfo(fileName).size() > static_cast<qint64>(cards::MaxImportBytes))
        ThrowFileError(what, fileName, QStringLiteral("файл больше %1 МБ — это не картотека").arg(cards::MaxImportBytes >> 20));
    if (!file.open(QIODevice::ReadOnly)) ThrowFileError(what, fileName, file.errorString());
    // Reads at most one byte past the limit, so a file that grew after the size check is still
    // read only that far.
    const QByteArray bytes = file.read(static_cast<qint64>(cards::MaxImportBytes) + 1);
    if (file.error() != QFileDevice::NoError) ThrowFileError(what, fileName, file.errorString());
    const cards::ParsedCards parsed = cards::ParseCardsJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // A file that does not parse changes nothing in the index.
    if (parsed.error) ThrowFileError(what, fileName, ToQString(*parsed.error));

    // The plan compares the file with the index as it is now. Cancelling the dialog leaves the
    // index untouched.
    const cards::ImportPlan plan = cards::PlanImport(index_.All(), parsed.cards);
    TImportDialog ask(plan, QFileInfo(fileName).fileName(), this);
    if (ask.exec() != QDialog::Accepted) return;
    // Choices holds one entry per conflict, in the order of plan.conflicts.
    const cards::ImportSummary done = index_.Import(plan, ask.Choices());
    Reload();
    QMessageBox box(QMessageBox::Information, windowTitle(),
                    QStringLiteral("Импорт из файла «%1»: добавлено карточек — %2, заменено — %3, оставлено как было — %4.")
                        .arg(QFileInfo(fileName).fileName())
                        .arg(done.added)
                        .arg(done.replaced)
                        .arg(done.kept),
                    QMessageBox::Ok, this);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    KeepOnScreen(box);
    box.exec();
}

void TCards::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred only on the first show; later shows keep the place the user left it in.
    if (!placed_) {
        placed_ = true;
        CentreOn(*this, screen()->availableGeometry());
    }
    // Each time the window is shown, typing goes straight into the search.
    ui_->Edit_Search->setFocus();
}

void TCards::hideEvent(QHideEvent* event) {
    // "Отменить" holds only while the window is open.
    deleted_.clear();
    // Disables "Отменить" for the next time the window is shown.
    UpdateButtons();
    QDialog::hideEvent(event);
}

void TCards::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Back from another window, perhaps another program's: its new cards.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Guarded([this] {
            if (index_.ChangedElsewhere()) Reload();
        });
}

}  // namespace korvilen::ui
