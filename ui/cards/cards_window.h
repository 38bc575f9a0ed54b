// The card index window ("Картотека", Ctrl+O in the main window): a table of
// the cards (name, birth date, period, sex, day pillar, group) sorted by any
// column, a search over names, groups and notes as the user types, and the
// cards opened, edited, deleted (with "Отменить" for the last deletion while
// the window is open), exported and imported.
//
// CardIndex::All -> a row for each card, with its search text (folded: case
//   and ё/е ignored) made once -> sorted by the chosen column, filtered by
//   the search -> the table
// Enter or a double click -> OpenRequested(card): the main window sets its
// lists and calculates.
//
// Modeless and owned by the main window, which keeps the index; the window
// reads the cards again when it is shown, on F5, and when it becomes active
// after another program changed the index.
#pragma once

#include "cards/store.h"

#include <QDialog>

#include <memory>
#include <vector>

class QLineEdit;
class QMenu;
class QTableView;

namespace Ui {
class TCards;
}

namespace korvilen::ui {

class TCards : public QDialog {
    Q_OBJECT
public:
    TCards(cards::CardIndex& index, QWidget* parent);
    ~TCards() override;

    // Reads the cards again, keeping the search, the sort order and the
    // chosen cards. Throws cards::CardsError for an index it may not read.
    void Reload();

    // The cards as the table shows them now, top to bottom.
    std::vector<cards::Card> ShownCards() const;
    // The chosen cards, top to bottom.
    std::vector<cards::Card> ChosenCards() const;
    QTableView* Table() const;
    QLineEdit* SearchField() const;
    // The export button's menu: all cards, the chosen ones.
    QMenu* ExportMenu() const noexcept { return exportMenu_; }

    void OpenClick();    // "Открыть", Enter, a double click
    void EditClick();    // "Изменить…", F2
    void DeleteClick();  // "Удалить", Delete
    void UndoClick();    // "Отменить", Ctrl+Z
    void ExportClick(bool chosenOnly);
    void ImportClick();  // "Импорт…"

signals:
    // A card to show in the main window.
    void OpenRequested(const cards::Card& card);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Rows;

    void SetUpKeys();
    void Fill(std::vector<cards::Card> cards);
    void Choose(const std::vector<std::int64_t>& ids);
    void SearchChanged();
    void UpdateCount();
    void UpdateButtons();

    std::unique_ptr<Ui::TCards> ui_;
    cards::CardIndex& index_;
    Rows* rows_ = nullptr;  // owned by this window
    QMenu* exportMenu_ = nullptr;
    std::vector<cards::Card> deleted_;  // the last deletion, for "Отменить"
    bool placed_ = false;
};

}  // namespace korvilen::ui
