// What an import will do, before it does it: how many cards of the file are
// new and how many are in the index already, and for each conflict (the same
// person's card with other content) the user's choice: keep the index's
// card, take the file's, or keep both.
#pragma once

#include "cards/store.h"

#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;

namespace Ui {
class TImportDialog;
}

namespace korvilen::ui {

class TImportDialog : public QDialog {
    Q_OBJECT
public:
    TImportDialog(const cards::ImportPlan& plan, const QString& fileName, QWidget* parent);
    ~TImportDialog() override;

    // The choice for each conflict of the plan, in order.
    std::vector<cards::ConflictChoice> Choices() const;
    // The list of choices of the conflict in row `row`, for tests.
    QComboBox* ChoiceList(int row) const;

private:
    std::unique_ptr<Ui::TImportDialog> ui_;
};

}  // namespace korvilen::ui
