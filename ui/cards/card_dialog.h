// The dialog of one card: its name, group and notes, with the birth data the
// card keeps shown above them. It saves a new card ("Сохранить в
// картотеку…", Ctrl+K in the main window) or the edits of one (the card
// index window).
//
// fields -> a card -> the same person's card already there? (a question)
//   -> CardIndex::Add / Update while the dialog is open: a card that could
//      not be saved (a full disk, a file that is not ours) leaves the dialog
//      open with everything typed, after the error box.
#pragma once

#include "cards/store.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class TCardDialog;
}

namespace korvilen::ui {

class TCardDialog : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { New, Edit };

    // Reads the groups in use from `index` for the group's list (and so
    // throws cards::CardsError for an index that cannot be read).
    TCardDialog(cards::CardIndex& index, cards::Card card, Purpose purpose, QWidget* parent);
    ~TCardDialog() override;

    // The card as stored, once the dialog saved it.
    const std::optional<cards::Card>& Saved() const noexcept { return saved_; }

    // Runs the dialog; the card as stored, or nothing when it was cancelled.
    static std::optional<cards::Card> SaveNew(cards::CardIndex& index, cards::Card draft, QWidget* parent);
    static std::optional<cards::Card> Edit(cards::CardIndex& index, const cards::Card& card, QWidget* parent);

    void accept() override;

private:
    cards::Card CardOfFields() const;
    // Whether to go on when the index has the same person's card already.
    bool SameCardAnswered(const cards::Card& card);
    void NameChanged();

    std::unique_ptr<Ui::TCardDialog> ui_;
    cards::CardIndex& index_;
    cards::Card card_;
    Purpose purpose_;
    std::optional<cards::Card> saved_;
};

}  // namespace korvilen::ui
