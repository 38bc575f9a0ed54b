/*
 * The import dialog shows a summary of the plan (new, identical and conflicting cards) and a table
 * with one row per conflict. Row r shows plan.conflicts[r], with a combo box of the ChoiceTable
 * texts in its last cell. Choices() reads the combos back as ConflictChoice values in that same
 * row order. The caller passes these with the plan to the index's Import.
 */
#include "import_dialog.h"

#include "calculation/chart_text.h"
#include "dialog_fit.h"
#include "text.h"
#include "ui_Unit_Import.h"
#include "window_look.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>

#include <array>

namespace korvilen::ui {
namespace {

// The first three columns hold read-only items; ChoiceColumn holds a combo box as a cell widget.
enum Column : int { NameColumn, BirthColumn, DiffersColumn, ChoiceColumn };

// The choices in the order of their list; the first is the default: nothing
// of the index changes unless the user says so.
struct ChoiceRow {
    cards::ConflictChoice choice;
    const char* text;
};
// A combo's index is a place in this table, and Choices maps it straight back, so the order of
// addItem must follow it. A new combo starts at index 0: KeepMine.
constexpr std::array<ChoiceRow, 3> ChoiceTable{{
    {cards::ConflictChoice::KeepMine, "Оставить карточку картотеки"},
    {cards::ConflictChoice::TakeImported, "Заменить карточкой из файла"},
    {cards::ConflictChoice::KeepBoth, "Оставить обе"},
}};

// "группа, заметки": what the file's card has other than the index's.
QString Differences(const cards::Card& mine, const cards::Card& theirs) {
    QStringList what;
    if (mine.name != theirs.name) what << QStringLiteral("написание имени");
    if (mine.clock != theirs.clock) what << QStringLiteral("время по часам");
    if (mine.group != theirs.group) what << QStringLiteral("группа");
    if (mine.notes != theirs.notes) what << QStringLiteral("заметки");
    return what.join(QStringLiteral(", "));
}

}  // namespace

TImportDialog::TImportDialog(const cards::ImportPlan& plan, const QString& fileName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TImportDialog>()) {
    SetUpWindowLook(*this, Silver);
    ui_->setupUi(this);
    ui_->Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Импортировать"));
    ui_->Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(ui_->Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui_->Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Every card of the file falls in exactly one group. For example, 10 new, 3 identical and 2
    // conflicts give 15.
    const std::size_t total = plan.added.size() + plan.identical + plan.conflicts.size();
    ui_->Label_Summary->setText(QStringLiteral("Файл «%1»: карточек в нём — %2. Новых — %3, они будут добавлены; "
                                               "таких же, как в картотеке, — %4, они будут пропущены; расхождений — %5.")
                                    .arg(fileName)
                                    .arg(total)
                                    .arg(plan.added.size())
                                    .arg(plan.identical)
                                    .arg(plan.conflicts.size()));
    ui_->Label_Summary->setAccessibleName(ui_->Label_Summary->text());

    QTableWidget& t = *ui_->Table_Conflicts;
    t.setHorizontalHeaderLabels({QStringLiteral("Имя"), QStringLiteral("Рождение"), QStringLiteral("Различается"),
                                 QStringLiteral("Что сделать")});
    t.setRowCount(static_cast<int>(plan.conflicts.size()));
    for (int r = 0; r < t.rowCount(); ++r) {
        const cards::ImportConflict& c = plan.conflicts[static_cast<std::size_t>(r)];
        // The birth is taken from the index's card, while the name cell shows the file's spelling.
        const QString birth = ToQString(cards::BirthDateText(c.mine.birth)) + QStringLiteral(", ") +
                              ToQString(HourListText(c.mine.birth.hour)) + QStringLiteral(", ") +
                              ToQString(cards::SexText(c.mine.birth.sex));
        const QString cells[] = {ToQString(c.imported.name), birth, Differences(c.mine, c.imported)};
        for (int col = 0; col < 3; ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            // Selectable but not editable.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            t.setItem(r, col, item);
        }
        // Parented to the table; setCellWidget makes the table its owner.
        auto* choice = new QComboBox(&t);
        for (const ChoiceRow& row : ChoiceTable) choice->addItem(QString::fromUtf8(row.text));
        choice->setAccessibleName(QStringLiteral("Что сделать с карточкой «%1», %2").arg(cells[NameColumn], birth));
        t.setCellWidget(r, ChoiceColumn, choice);
    }
    // Tab goes from the table through each conflict's choice to the buttons.
    QWidget* previous = &t;
    for (int r = 0; r < t.rowCount(); ++r) {
        setTabOrder(previous, ChoiceList(r));
        previous = ChoiceList(r);
    }
    setTabOrder(previous, ui_->Buttons);
    t.resizeColumnsToContents();
    t.horizontalHeader()->setStretchLastSection(true);
    const bool conflicts = !plan.conflicts.empty();
    ui_->Label_Conflicts->setVisible(conflicts);
    t.setVisible(conflicts);
    // With no conflicts, the table is hidden and the dialog shrinks to the height the summary
    // needs.
    if (!conflicts) resize(width(), minimumSizeHint().height());
    // A file with only identical cards has nothing to import: OK is disabled, and focus goes to
    // Cancel.
    ui_->Buttons->button(QDialogButtonBox::Ok)->setEnabled(!plan.added.empty() || conflicts);
    ui_->Buttons->button(conflicts || !plan.added.empty() ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->setFocus();
    KeepOnScreen(*this);
}

TImportDialog::~TImportDialog() = default;

QComboBox* TImportDialog::ChoiceList(int row) const {
    return qobject_cast<QComboBox*>(ui_->Table_Conflicts->cellWidget(row, ChoiceColumn));
}

std::vector<cards::ConflictChoice> TImportDialog::Choices() const {
    std::vector<cards::ConflictChoice> choices;
    for (int r = 0; r < ui_->Table_Conflicts->rowCount(); ++r)
        choices.push_back(ChoiceTable[static_cast<std::size_t>(ChoiceList(r)->currentIndex())].choice);
    return choices;
}

}  // namespace korvilen::ui
