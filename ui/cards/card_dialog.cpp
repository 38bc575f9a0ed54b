/*
 * Runs the dialog that saves a new card or edits a stored one in a cards::CardIndex. The
 * constructor fills the fields from the card and the groups the index already uses, and Save stays
 * disabled while the name is blank. accept() builds a card from the fields, asks about a card with
 * the same name and birth, then adds or updates it, closing only on success. SaveNew and Edit run
 * the dialog modally and return what was stored.
 */
#include "card_dialog.h"

#include "application.h"
#include "calculation/chart_text.h"
#include "dialog_fit.h"
#include "text.h"
#include "ui_Unit_CardDialog.h"
#include "window_look.h"

#include <QCompleter>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace korvilen::ui {
namespace {

// "15.05.1980, 9:00—11:00, Ж"
QString BirthText(const ChartInput& birth) {
    return ToQString(cards::BirthDateText(birth)) + QStringLiteral(", ") + ToQString(HourListText(birth.hour)) +
           QStringLiteral(", ") + ToQString(cards::SexText(birth.sex));
}

// "15.05.1980 9:30, Самара (Europe/Samara)"
QString ClockLine(const cards::ClockEntry& clock) {
    // The place and its comma are left out when the card names none, for example "15.05.1980 9:30
    // (Europe/Samara)"; the zone is always written.
    QString text = ToQString(cards::ClockText(clock));
    if (!clock.place.empty()) text += QStringLiteral(", ") + ToQString(clock.place);
    return text + QStringLiteral(" (") + ToQString(clock.zone) + QLatin1Char(')');
}

}  // namespace

TCardDialog::TCardDialog(cards::CardIndex& index, cards::Card card, Purpose purpose, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TCardDialog>()), index_(index), card_(std::move(card)), purpose_(purpose) {
    SetUpWindowLook(*this, Silver);
    ui_->setupUi(this);
    // A new card keeps the window title it had before this line.
    if (purpose_ == Purpose::Edit)
        setWindowTitle(QStringLiteral("Карточка «%1»").arg(ToQString(card_.name)));
    ui_->Buttons->button(QDialogButtonBox::Save)->setText(QStringLiteral("Сохранить"));
    ui_->Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(ui_->Buttons, &QDialogButtonBox::accepted, this, &TCardDialog::accept);
    connect(ui_->Buttons, &QDialogButtonBox::rejected, this, &TCardDialog::reject);

    ui_->Label_Birth->setText(BirthText(card_.birth));
    ui_->Label_Birth->setAccessibleName(QStringLiteral("Рождение: ") + ui_->Label_Birth->text());
    // The caption and the clock line are shown only for a card that keeps a clock entry.
    ui_->Label_ClockCaption->setVisible(card_.clock.has_value());
    ui_->Label_Clock->setVisible(card_.clock.has_value());
    if (card_.clock) {
        ui_->Label_Clock->setText(ClockLine(*card_.clock));
        ui_->Label_Clock->setAccessibleName(QStringLiteral("По часам: ") + ui_->Label_Clock->text());
    }

    QStringList groups;
    for (const std::string& g : index_.Groups()) groups << ToQString(g);
    ui_->Combo_Group->addItems(groups);
    // Groups complete case-insensitively, and setCurrentText also accepts a group that is not yet
    // in the list.
    ui_->Combo_Group->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    ui_->Combo_Group->setCurrentText(ToQString(card_.group));
    ui_->Edit_Name->setText(ToQString(card_.name));
    ui_->Edit_Notes->setPlainText(ToQString(card_.notes));
    connect(ui_->Edit_Name, &QLineEdit::textChanged, this, &TCardDialog::NameChanged);
    // Run once by hand so that Save starts in the right state, for example disabled for a draft
    // with no name.
    NameChanged();
    ui_->Edit_Name->setFocus();
    ui_->Edit_Name->selectAll();
    KeepOnScreen(*this);
}

TCardDialog::~TCardDialog() = default;

// For example "   " disables Save, while " Анна " enables it and is stored untrimmed.
void TCardDialog::NameChanged() {
    // A name is required: one of blanks alone is none.
    ui_->Buttons->button(QDialogButtonBox::Save)->setEnabled(!ui_->Edit_Name->text().trimmed().isEmpty());
}

cards::Card TCardDialog::CardOfFields() const {
    // Exactly as typed: nothing is trimmed or changed.
    cards::Card c = card_;
    c.name = ToUtf8(ui_->Edit_Name->text());
    c.group = ToUtf8(ui_->Combo_Group->currentText());
    c.notes = ToUtf8(ui_->Edit_Notes->toPlainText());
    return c;
}

bool TCardDialog::SameCardAnswered(const cards::Card& card) {
    const std::vector<cards::Card> same = index_.SameNameAndBirthAs(card);
    if (same.empty()) return true;
    // Only the first matching card is named in the question.
    const cards::Card& other = same.front();
    QString text = QStringLiteral("В картотеке уже есть карточка «%1» с теми же датой рождения, временем рождения и полом")
                       .arg(ToQString(other.name));
    if (!other.group.empty()) text += QStringLiteral(" (группа «%1»)").arg(ToQString(other.group));
    text += purpose_ == Purpose::New ? QStringLiteral(". Сохранить ещё одну?") : QStringLiteral(". Сохранить и эту?");
    QMessageBox box(QMessageBox::Question, windowTitle(), text, QMessageBox::NoButton, this);
    QPushButton* save = box.addButton(purpose_ == Purpose::New ? QStringLiteral("Сохранить ещё одну")
                                                                : QStringLiteral("Сохранить"),
                                      QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    KeepOnScreen(box);
    box.exec();
    // Any answer but the save button, closing the box included, counts as no.
    return box.clickedButton() == save;
}

void TCardDialog::accept() {
    const cards::Card card = CardOfFields();
    // An empty name leaves the dialog open without saving.
    if (card.name.empty()) return;
    try {
        // Declining the question keeps the dialog open with its fields, and the catch below covers
        // both the lookup and the save.
        if (!SameCardAnswered(card)) return;
        // Whatever Add or Update returns becomes Saved(); it stays empty when nothing was stored.
        saved_ = purpose_ == Purpose::New ? index_.Add(card) : index_.Update(card);
    } catch (const std::exception& e) {
        // The dialog stays with what was typed; the user may try again or cancel.
        Application::ShowException(e);
        return;
    }
    // The dialog closes only after a successful save.
    QDialog::accept();
}

std::optional<cards::Card> TCardDialog::SaveNew(cards::CardIndex& index, cards::Card draft, QWidget* parent) {
    // Both runners keep the dialog on the stack: exec() blocks until it closes, and Saved() is
    // read before it is destroyed.
    TCardDialog dialog(index, std::move(draft), Purpose::New, parent);
    dialog.exec();
    return dialog.Saved();
}

std::optional<cards::Card> TCardDialog::Edit(cards::CardIndex& index, const cards::Card& card, QWidget* parent) {
    TCardDialog dialog(index, card, Purpose::Edit, parent);
    dialog.exec();
    return dialog.Saved();
}

}  // namespace korvilen::ui
