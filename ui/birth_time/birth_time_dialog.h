// The dialog "Время и место рождения": a birth as a clock time at a place.
//
// date, clock time, place (search with completion) or longitude and zone by
// hand -> birth_time::Convert (the core) on every change
//   -> the steps and notes, one line each, as korvilen-chart prints them
// "Применить" -> Applied(entry, result): the main window sets its lists to
//   the result's date and period and calculates as "Произвести расчет" does
//
// The layout lives in Unit_BirthTime.ui. The dialog keeps what was entered
// for as long as the program runs (it writes no settings).
#pragma once

#include "birth_time/birth_time.h"

#include <QDialog>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QStringListModel;
class QCompleter;

namespace Ui {
class TBirthTime;
}

namespace korvilen::places {
struct Place;
}

namespace korvilen::ui {

class TBirthTime : public QDialog {
    Q_OBJECT
public:
    explicit TBirthTime(QWidget* parent = nullptr);
    ~TBirthTime() override;

    // Fills every field from an entry (a card's, or the last one applied)
    // and converts it.
    void SetEntry(const birth_time::BirthTimeEntry& entry);
    // What the fields hold now.
    birth_time::BirthTimeEntry Entry() const;
    // The date field alone (the main window's lists when the dialog opens).
    void SetDate(std::chrono::year_month_day date);

    // The conversion of Entry(): the result, or empty with ErrorText() saying why.
    const std::optional<birth_time::BirthTimeResult>& Result() const noexcept { return result_; }
    QString ErrorText() const { return error_; }
    // The text of the steps box: the steps and notes, or the error.
    QString StepsText() const;

    // Takes a place of the list: its name, longitude and zone fill the fields.
    void ChoosePlace(const places::Place& place);

protected:
    void showEvent(QShowEvent* event) override;

signals:
    // "Применить" with a result: the entry and its conversion. The dialog
    // closes after it.
    void Applied(const korvilen::birth_time::BirthTimeEntry& entry,
                 const korvilen::birth_time::BirthTimeResult& result);

private:
    void SetUpPlaceSearch();
    void SetUpZoneCompletion();
    void ConnectFields();
    void PlaceEdited(const QString& text);  // the suggestions follow each keystroke
    void PlaceFinished();                   // Enter or leaving the field: a typed name that names one place
    void HandEdited();                      // longitude or zone changed by hand
    void Recompute();
    void Apply();

    std::unique_ptr<Ui::TBirthTime> ui_;
    QStringListModel* suggestions_ = nullptr;
    QCompleter* placeCompleter_ = nullptr;
    std::vector<const places::Place*> suggested_;  // the places behind the suggestions, in order
    // The place the longitude and zone come from, until either is changed by hand.
    struct ChosenPlace {
        std::string name;  // "Самара, Самарская обл., Россия"
        double latitude;   // NaN when not known (an entry whose place came without it)
        double longitude;
        std::string zone;
    };
    std::optional<ChosenPlace> chosen_;
    bool filling_ = false;  // fields being set by the dialog itself
    std::optional<birth_time::BirthTimeResult> result_;
    QString error_;
};

}  // namespace korvilen::ui
