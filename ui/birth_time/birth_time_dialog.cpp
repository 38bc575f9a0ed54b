#include "birth_time_dialog.h"

#include "dialog_fit.h"
#include "places/places.h"
#include "ui_Unit_BirthTime.h"
#include "window_look.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDate>
#include <QPushButton>
#include <QShowEvent>
#include <QStringListModel>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <string>

namespace korvilen::ui {
namespace {

using namespace std::chrono;

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// As many suggestions as a popup shows without scrolling far.
constexpr std::size_t SuggestionCount = 12;

// "Самара, Самарская обл., Россия": the place as a card and the steps name
// it, the description without its coordinates.
std::string PlaceName(const places::Place& p) {
    std::string name = places::DescribePlace(p);
    if (const std::size_t dash = name.find(" — "); dash != std::string::npos) name.resize(dash);
    return name;
}

}  // namespace

TBirthTime::TBirthTime(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TBirthTime>()) {
    // A dialog without the help button dialogs get by default; Escape closes
    // it, as QDialog does.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    SetUpWindowLook(*this, Silver);
    ui_->setupUi(this);
    // Whole on the screen's free area at every showing, the steps box giving
    // up what is too much.
    KeepOnScreen(*this);
    // Three lines of steps at the least; the box takes what room is left.
    ui_->Text_Steps->setMinimumHeight(3 * fontMetrics().lineSpacing() + 12);
    SetUpPlaceSearch();
    SetUpZoneCompletion();
    ConnectFields();
    Recompute();
}

TBirthTime::~TBirthTime() = default;

void TBirthTime::SetUpPlaceSearch() {
    // The list is searched here, a keystroke at a time; the completer only
    // shows what the search found, unfiltered, larger places first.
    suggestions_ = new QStringListModel(this);
    placeCompleter_ = new QCompleter(suggestions_, this);
    placeCompleter_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    placeCompleter_->setMaxVisibleItems(static_cast<int>(SuggestionCount));
    placeCompleter_->popup()->setAccessibleName(QStringLiteral("Подсказки: места"));
    ui_->Edit_Place->setCompleter(placeCompleter_);
    connect(ui_->Edit_Place, &QLineEdit::textEdited, this, &TBirthTime::PlaceEdited);
    connect(ui_->Edit_Place, &QLineEdit::editingFinished, this, &TBirthTime::PlaceFinished);
    // Once the completer is done: it puts the whole suggestion into the field
    // after its signal, and the field is to show the place's name alone.
    connect(placeCompleter_, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& text) {
        const auto row = static_cast<std::size_t>(suggestions_->stringList().indexOf(text));
        if (row >= suggested_.size()) return;
        const places::Place* chosen = suggested_[row];
        QTimer::singleShot(0, this, [this, chosen] { ChoosePlace(*chosen); });
    });
}

void TBirthTime::SetUpZoneCompletion() {
    QStringList zones;
    for (const std::string& z : birth_time::ZoneNames()) zones << Q(z);
    auto* completer = new QCompleter(zones, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);  // "novosib" finds Asia/Novosibirsk
    completer->popup()->setAccessibleName(QStringLiteral("Подсказки: часовые пояса"));
    ui_->Edit_Zone->setCompleter(completer);
}

void TBirthTime::ConnectFields() {
    connect(ui_->Edit_Date, &QDateEdit::dateChanged, this, &TBirthTime::Recompute);
    connect(ui_->Edit_Clock, &QTimeEdit::timeChanged, this, &TBirthTime::Recompute);
    connect(ui_->Edit_Longitude, &QDoubleSpinBox::valueChanged, this, &TBirthTime::HandEdited);
    connect(ui_->Edit_Zone, &QLineEdit::textChanged, this, &TBirthTime::HandEdited);
    connect(ui_->Check_Later, &QCheckBox::toggled, this, &TBirthTime::Recompute);
    connect(ui_->Button_Apply, &QPushButton::clicked, this, &TBirthTime::Apply);
    connect(ui_->Button_Close, &QPushButton::clicked, this, &QDialog::reject);
}

void TBirthTime::PlaceEdited(const QString& text) {
    suggested_ = places::SearchPlaces(text.trimmed().toStdString(), SuggestionCount);
    QStringList lines;
    for (const places::Place* p : suggested_) lines << Q(places::DescribePlace(*p));
    suggestions_->setStringList(lines);
    // A completer with an unfiltered model does not open by itself on typing.
    if (!lines.isEmpty() && ui_->Edit_Place->hasFocus()) placeCompleter_->complete();
}

void TBirthTime::PlaceFinished() {
    const std::string text = ui_->Edit_Place->text().trimmed().toStdString();
    if (chosen_ && text == chosen_->name) return;
    if (text.empty()) {
        ui_->Label_PlaceFound->clear();
        return;
    }
    const std::vector<const places::Place*> named = places::PlacesNamed(text);
    if (named.size() == 1) {
        ChoosePlace(*named.front());
    } else if (named.size() > 1) {
        QStringList where;
        for (const places::Place* p : named) where << Q(PlaceName(*p));
        ui_->Label_PlaceFound->setText(QStringLiteral("Мест с таким названием несколько — выберите одно из подсказок: ") +
                                       where.join(QStringLiteral("; ")) + QLatin1Char('.'));
    } else {
        ui_->Label_PlaceFound->setText(
            QStringLiteral("Такого места нет в списке: введите долготу и часовой пояс вручную."));
    }
}

void TBirthTime::ChoosePlace(const places::Place& p) {
    chosen_ = ChosenPlace{PlaceName(p), p.latitude, p.longitude, std::string(p.zone)};
    filling_ = true;
    ui_->Edit_Place->setText(Q(chosen_->name));
    ui_->Edit_Longitude->setValue(p.longitude);
    ui_->Edit_Zone->setText(Q(p.zone));
    filling_ = false;
    // The coordinates and the zone under the name.
    const std::string described = places::DescribePlace(p);
    const std::size_t dash = described.find(" — ");
    ui_->Label_PlaceFound->setText(
        (dash == std::string::npos ? QString() : Q(std::string_view(described).substr(dash + 5)) + QStringLiteral("; ")) +
        QStringLiteral("часовой пояс ") + Q(p.zone));
    Recompute();
}

void TBirthTime::HandEdited() {
    if (filling_) return;
    // A longitude or zone of one's own: the entry names no place of the list.
    if (chosen_ && (std::fabs(ui_->Edit_Longitude->value() - chosen_->longitude) > 0.00005 ||
                    ui_->Edit_Zone->text().trimmed().toStdString() != chosen_->zone)) {
        chosen_.reset();
        ui_->Label_PlaceFound->setText(QStringLiteral("Долгота и часовой пояс введены вручную."));
    }
    Recompute();
}

void TBirthTime::SetEntry(const birth_time::BirthTimeEntry& e) {
    filling_ = true;
    SetDate(e.date);
    ui_->Edit_Clock->setTime(QTime(static_cast<int>(e.clock.count() / 60), static_cast<int>(e.clock.count() % 60)));
    ui_->Edit_Longitude->setValue(e.longitude);
    ui_->Edit_Zone->setText(Q(e.zone));
    ui_->Check_Later->setChecked(e.later);
    ui_->Edit_Place->setText(Q(e.place));
    filling_ = false;
    if (e.place.empty()) {
        chosen_.reset();
        ui_->Label_PlaceFound->clear();
    } else {
        chosen_ = ChosenPlace{e.place, e.latitude.value_or(NAN), e.longitude, e.zone};
        ui_->Label_PlaceFound->clear();
    }
    Recompute();
}

void TBirthTime::SetDate(year_month_day date) {
    ui_->Edit_Date->setDate(QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                                  static_cast<int>(static_cast<unsigned>(date.day()))));
}

birth_time::BirthTimeEntry TBirthTime::Entry() const {
    birth_time::BirthTimeEntry e;
    const QDate d = ui_->Edit_Date->date();
    e.date = year{d.year()} / month{static_cast<unsigned>(d.month())} / day{static_cast<unsigned>(d.day())};
    const QTime t = ui_->Edit_Clock->time();
    e.clock = hours{t.hour()} + minutes{t.minute()};
    e.zone = ui_->Edit_Zone->text().trimmed().toStdString();
    e.longitude = ui_->Edit_Longitude->value();
    if (chosen_) {
        e.place = chosen_->name;
        if (!std::isnan(chosen_->latitude)) e.latitude = chosen_->latitude;
    }
    e.later = ui_->Check_Later->isChecked();
    return e;
}

void TBirthTime::Recompute() {
    if (filling_) return;
    result_.reset();
    error_.clear();
    const birth_time::BirthTimeEntry e = Entry();
    if (e.zone.empty()) {
        error_ = QStringLiteral("Выберите место из списка или введите долготу и часовой пояс.");
    } else {
        try {
            result_ = birth_time::Convert(e);
        } catch (const birth_time::BirthTimeError& error) {
            error_ = QString::fromUtf8(error.what());
        }
    }
    ui_->Text_Steps->setPlainText(StepsText());
    ui_->Button_Apply->setEnabled(result_.has_value());
}

QString TBirthTime::StepsText() const {
    if (!result_) return error_;
    std::string text;
    birth_time::AppendStepsText(text, *result_);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return Q(text);
}

void TBirthTime::Apply() {
    if (!result_) return;
    emit Applied(result_->entry, *result_);
    accept();
}

void TBirthTime::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The place list is folded for searching on its first search (some 15 ms
    // of processor time): done once the dialog has been painted, which it
    // would delay by as much, and before a person's first keystroke.
    QTimer::singleShot(150, this, [] { places::SearchPlaces({}, 0); });
}

}  // namespace korvilen::ui
