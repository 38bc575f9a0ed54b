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
#include <QCollator>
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
#include <QSortFilterProxyModel>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace korvilen::ui {
namespace {

enum Column : int { NameColumn, DateColumn, HourColumn, SexColumn, PillarColumn, GroupColumn, ColumnCount };

constexpr std::array<const char*, ColumnCount> ColumnCaptions{
    "Имя", "Дата рождения", "Время рождения", "Пол", "Дневной столп", "Группа"};

// What the export writes, by the file's extension.
struct ExportType {
    const char* filter;
    const char* suffix;
};
constexpr std::array<ExportType, 2> ExportTypes{{
    {"Картотека Корвилена, JSON (*.json)", "json"},
    {"Таблица CSV для LibreOffice и Excel (*.csv)", "csv"},
}};

QString DocumentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

[[noreturn]] void ThrowFileError(const QString& what, const QString& fileName, const QString& reason) {
    throw std::runtime_error(ToUtf8(QStringLiteral("%1 «%2»: %3").arg(what, fileName, reason)));
}

}  // namespace

// The cards as rows of the table, each with what showing, searching and
// sorting it needs made once, when the cards are read: a keystroke in the
// search field or a click on a heading then only compares what is there.
class TCards::Rows final : public QAbstractTableModel {
public:
    explicit Rows(QObject* parent) : QAbstractTableModel(parent) {
        collator_.setLocale(QLocale(QLocale::Russian, QLocale::Russia));
        collator_.setCaseSensitivity(Qt::CaseInsensitive);
        collator_.setNumericMode(true);
    }

    void SetCards(std::vector<cards::Card> cards) {
        beginResetModel();
        rows_.clear();
        rows_.reserve(cards.size());
        for (cards::Card& c : cards) {
            std::array<QString, ColumnCount> texts{
                ToQString(c.name), ToQString(cards::BirthDateText(c.birth)), ToQString(HourListText(c.birth.hour)),
                ToQString(cards::SexText(c.birth.sex)), ToQString(cards::DayPillarText(c.birth)), ToQString(c.group)};
            std::string search = cards::FoldForSearch(c.name + '\n' + c.group + '\n' + c.notes);
            const int order = cards::DayPillarOrder(c.birth);
            QCollatorSortKey nameKey = collator_.sortKey(texts[NameColumn]);
            QCollatorSortKey groupKey = collator_.sortKey(texts[GroupColumn]);
            rows_.push_back(Row{std::move(c), std::move(texts), std::move(search), order, std::move(nameKey),
                                std::move(groupKey)});
        }
        endResetModel();
    }

    const cards::Card& CardAt(int row) const { return rows_[static_cast<std::size_t>(row)].card; }
    int Count() const noexcept { return static_cast<int>(rows_.size()); }

    bool Matches(int row, const std::string& folded) const {
        return rows_[static_cast<std::size_t>(row)].search.find(folded) != std::string::npos;
    }

    bool Less(int column, int a, int b) const {
        const Row& x = rows_[static_cast<std::size_t>(a)];
        const Row& y = rows_[static_cast<std::size_t>(b)];
        const ChartInput& p = x.card.birth;
        const ChartInput& q = y.card.birth;
        switch (column) {
        case DateColumn: return std::tie(p.year, p.month, p.day, p.hour) < std::tie(q.year, q.month, q.day, q.hour);
        case HourColumn: return p.hour < q.hour;
        case SexColumn: return p.sex < q.sex;
        case PillarColumn: return x.pillarOrder < y.pillarOrder;
        case GroupColumn: return x.groupKey.compare(y.groupKey) < 0;
        default: return x.nameKey.compare(y.nameKey) < 0;
        }
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : Count(); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const Row& r = rows_[static_cast<std::size_t>(index.row())];
        if (role == Qt::DisplayRole) return r.texts[static_cast<std::size_t>(index.column())];
        // A screen reader names the cell by its column, then reads it.
        if (role == Qt::AccessibleTextRole)
            return QString::fromUtf8(ColumnCaptions[static_cast<std::size_t>(index.column())]) + QStringLiteral(": ") +
                   r.texts[static_cast<std::size_t>(index.column())];
        if (role == Qt::ToolTipRole && index.column() == NameColumn && !r.card.notes.empty())
            return ToQString(r.card.notes.substr(0, 500));
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
            return QString::fromUtf8(ColumnCaptions[static_cast<std::size_t>(section)]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    struct Row {
        cards::Card card;
        std::array<QString, ColumnCount> texts;
        std::string search;
        int pillarOrder;
        QCollatorSortKey nameKey;
        QCollatorSortKey groupKey;
    };
    QCollator collator_;
    std::vector<Row> rows_;
};

// The rows the search leaves, in the order of the chosen column.
class TCards::Filter final : public QSortFilterProxyModel {
public:
    Filter(Rows& rows, QObject* parent) : QSortFilterProxyModel(parent), rows_(rows) { setSourceModel(&rows); }

    void SetSearch(std::string folded) {
        if (folded == search_) return;
        search_ = std::move(folded);
        invalidateFilter();
    }
    bool Searching() const noexcept { return !search_.empty(); }

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override {
        return search_.empty() || rows_.Matches(row, search_);
    }
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override {
        return rows_.Less(a.column(), a.row(), b.row());
    }

private:
    Rows& rows_;
    std::string search_;
};

TCards::TCards(cards::CardIndex& index, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TCards>()), index_(index) {
    // A window of its own beside the main window, which may be resized.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    SetUpWindowLook(*this, Silver);
    ui_->setupUi(this);

    rows_ = new Rows(this);
    filter_ = new Filter(*rows_, this);
    QTableView& t = *ui_->Table;
    t.setModel(filter_);
    t.sortByColumn(NameColumn, Qt::AscendingOrder);
    t.verticalHeader()->hide();
    t.horizontalHeader()->setStretchLastSection(true);
    t.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    const std::array<int, ColumnCount> widths{200, 100, 100, 40, 110, 120};
    for (int c = 0; c < ColumnCount; ++c) t.setColumnWidth(c, widths[static_cast<std::size_t>(c)]);

    exportMenu_ = new QMenu(this);
    exportMenu_->addAction(QStringLiteral("Все карточки…"), this, [this] { ExportClick(false); });
    exportMenu_->addAction(QStringLiteral("Выбранные карточки…"), this, [this] { ExportClick(true); });
    ui_->Button_Export->setMenu(exportMenu_);

    const QString path = ToQString(index_.Path());
    ui_->Label_File->setText(QStringLiteral("Файл картотеки: %1").arg(path));
    ui_->Label_File->setAccessibleName(ui_->Label_File->text());

    connect(ui_->Edit_Search, &QLineEdit::textChanged, this, &TCards::SearchChanged);
    connect(ui_->Edit_Search, &QLineEdit::returnPressed, this, [this] { Guarded([this] { OpenClick(); }); });
    connect(&t, &QTableView::activated, this, [this] { Guarded([this] { OpenClick(); }); });
    connect(t.selectionModel(), &QItemSelectionModel::selectionChanged, this, &TCards::UpdateButtons);
    connect(filter_, &QAbstractItemModel::modelReset, this, &TCards::UpdateButtons);
    connect(filter_, &QAbstractItemModel::layoutChanged, this, &TCards::UpdateButtons);
    connect(ui_->Button_Open, &QPushButton::clicked, this, [this] { Guarded([this] { OpenClick(); }); });
    connect(ui_->Button_Edit, &QPushButton::clicked, this, [this] { Guarded([this] { EditClick(); }); });
    connect(ui_->Button_Delete, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteClick(); }); });
    connect(ui_->Button_Undo, &QPushButton::clicked, this, [this] { Guarded([this] { UndoClick(); }); });
    connect(ui_->Button_Import, &QPushButton::clicked, this, [this] { Guarded([this] { ImportClick(); }); });
    connect(ui_->Button_Close, &QPushButton::clicked, this, &QDialog::close);
    SetUpKeys();
    UpdateButtons();
    resize(760, 480);
    KeepOnScreen(*this);
}

TCards::~TCards() = default;

void TCards::SetUpKeys() {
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
        if ((k == Qt::Key_Down || k == Qt::Key_PageDown) && filter_->rowCount() > 0) {
            ui_->Table->setFocus();
            if (!ui_->Table->currentIndex().isValid()) ui_->Table->selectRow(0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TCards::Reload() {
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

void TCards::Choose(const std::vector<std::int64_t>& ids) {
    QTableView& t = *ui_->Table;
    t.clearSelection();
    QModelIndex first;
    for (int r = 0; r < filter_->rowCount(); ++r) {
        const QModelIndex at = filter_->index(r, 0);
        if (std::ranges::count(ids, rows_->CardAt(filter_->mapToSource(at).row()).id) == 0) continue;
        if (!first.isValid()) first = at;
        t.selectionModel()->select(at, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    if (!first.isValid() && filter_->rowCount() > 0) {
        first = filter_->index(0, 0);
        t.selectionModel()->select(first, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    if (first.isValid()) {
        t.selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        t.scrollTo(first);
    }
    UpdateButtons();
}

void TCards::SearchChanged() {
    const std::vector<cards::Card> chosen = ChosenCards();
    filter_->SetSearch(cards::FoldForSearch(ToUtf8(ui_->Edit_Search->text())));
    std::vector<std::int64_t> ids;
    for (const cards::Card& c : chosen) ids.push_back(c.id);
    Choose(ids);
    UpdateCount();
}

void TCards::UpdateCount() {
    const int all = rows_->Count();
    const QString text = filter_->Searching()
                             ? QStringLiteral("Найдено: %1 из %2").arg(filter_->rowCount()).arg(all)
                             : QStringLiteral("Карточек: %1").arg(all);
    ui_->Label_Count->setText(text);
    ui_->Table->setAccessibleDescription(text + QStringLiteral(". Enter открывает карту, F2 — изменить, Delete — удалить"));
}

void TCards::UpdateButtons() {
    const qsizetype chosen = ui_->Table->selectionModel()->selectedRows().size();
    ui_->Button_Open->setEnabled(chosen == 1);
    ui_->Button_Edit->setEnabled(chosen == 1);
    ui_->Button_Delete->setEnabled(chosen > 0);
    ui_->Button_Undo->setEnabled(!deleted_.empty());
    ui_->Button_Undo->setToolTip(deleted_.size() == 1
                                     ? QStringLiteral("Вернуть карточку «%1»").arg(ToQString(deleted_.front().name))
                                     : QString());
    exportMenu_->actions().at(0)->setEnabled(rows_->Count() > 0);
    exportMenu_->actions().at(1)->setEnabled(chosen > 0);
}

std::vector<cards::Card> TCards::ShownCards() const {
    std::vector<cards::Card> shown;
    for (int r = 0; r < filter_->rowCount(); ++r)
        shown.push_back(rows_->CardAt(filter_->mapToSource(filter_->index(r, 0)).row()));
    return shown;
}

std::vector<cards::Card> TCards::ChosenCards() const {
    QModelIndexList chosen = ui_->Table->selectionModel()->selectedRows();
    std::ranges::sort(chosen, [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<cards::Card> cards;
    for (const QModelIndex& i : chosen) cards.push_back(rows_->CardAt(filter_->mapToSource(i).row()));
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
    close();
}

void TCards::EditClick() {
    const std::vector<cards::Card> chosen = ChosenCards();
    if (chosen.size() != 1) return;
    if (const auto saved = TCardDialog::Edit(index_, chosen.front(), this)) {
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
    box.setDefaultButton(remove);
    box.setInformativeText(QStringLiteral("«Отменить» вернёт их, пока окно картотеки открыто."));
    KeepOnScreen(box);
    box.exec();
    if (box.clickedButton() != remove) return;
    std::vector<std::int64_t> ids;
    for (const cards::Card& c : chosen) ids.push_back(c.id);
    // The row below the last deleted one is chosen next.
    const int next = ui_->Table->currentIndex().row();
    deleted_ = index_.Remove(ids);
    Reload();
    if (filter_->rowCount() > 0) {
        const QModelIndex at = filter_->index(std::clamp(next, 0, filter_->rowCount() - 1), 0);
        Choose({rows_->CardAt(filter_->mapToSource(at).row()).id});
    }
    UpdateButtons();
}

void TCards::UndoClick() {
    if (deleted_.empty()) return;
    index_.Restore(deleted_);
    std::vector<std::int64_t> ids;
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
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& filter) {
        dialog.setDefaultSuffix(QString::fromUtf8(ExportTypes[filter == filters[1] ? 1 : 0].suffix));
    });
    KeepOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString fileName = dialog.selectedFiles().front();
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
    const QByteArray bytes = file.read(static_cast<qint64>(cards::MaxImportBytes) + 1);
    if (file.error() != QFileDevice::NoError) ThrowFileError(what, fileName, file.errorString());
    const cards::ParsedCards parsed = cards::ParseCardsJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (parsed.error) ThrowFileError(what, fileName, ToQString(*parsed.error));

    const cards::ImportPlan plan = cards::PlanImport(index_.All(), parsed.cards);
    TImportDialog ask(plan, QFileInfo(fileName).fileName(), this);
    if (ask.exec() != QDialog::Accepted) return;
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
    if (!placed_) {
        placed_ = true;
        CentreOn(*this, screen()->availableGeometry());
    }
    ui_->Edit_Search->setFocus();
}

void TCards::hideEvent(QHideEvent* event) {
    // "Отменить" holds only while the window is open.
    deleted_.clear();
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
