#include "Unit_Main.h"

#include "Unit_Element.h"
#include "Unit_about.h"
#include "accessible_chart.h"
#include "application.h"
#include "birth_time_dialog.h"
#include "card_dialog.h"
#include "cards/location.h"
#include "cards/store.h"
#include "cards_window.h"
#include "chart_export.h"
#include "detail_window.h"
#include "keyboard.h"
#include "cli/chart_cli.h"
#include "list_style.h"
#include "today.h"
#include "readings/personal_element.h"
#include "ui_Unit_Main.h"
#include "vcl_widgets.h"
#include "window_look.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <functional>
#include <optional>

namespace korvilen::ui {
namespace {

QString ToQString(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// What the window's context menu offers for the chart on screen, in its order.
struct ChartActionRow {
    std::string_view text;
    QKeyCombination key;
    void (TMainForm::*handler)();
};

constexpr auto ChartActionTable = std::to_array<ChartActionRow>({
    {"Копировать карту", Qt::CTRL | Qt::Key_C, &TMainForm::CopyClick},
    {"Сохранить карту…", Qt::CTRL | Qt::Key_S, &TMainForm::SaveClick},
    {"Печать…", Qt::CTRL | Qt::Key_P, &TMainForm::PrintClick},
});

// A list takes every request for a context menu on it, right click or menu
// key, and shows none; the window's menu is shown instead, as everywhere
// else on the window.
class MenuOverLists final : public QObject {
public:
    MenuOverLists(QObject* parent, std::function<void(const QPoint&)> show) : QObject(parent), show_(std::move(show)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu)
            return false;
        show_(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }

private:
    std::function<void(const QPoint&)> show_;
};

}  // namespace

// The chart core's writes, into this window's widgets. It lives for one
// calculation and holds that calculation's reference to the resource library;
// the month step holds one more of its own.
class TMainForm::View final : public ChartView {
public:
    explicit View(TMainForm& form) : form_(form), calculation_(form.libraryFileName_) {}

    void SetText(WidgetId w, std::string_view utf8) override {
        if (auto* label = qobject_cast<VclLabel*>(form_.Widget(w))) {
            label->setCaption(ToQString(utf8));
            // "Гэн (7) - ЯМ" is spoken "Гэн, 7, ян-Металл"; other texts as they are.
            label->setAccessibleName(SpokenLabel(utf8));
        }
    }

    void SetFontColour(WidgetId w, Colour c) override {
        if (auto* label = qobject_cast<VclLabel*>(form_.Widget(w)))
            label->setFontColour(QColor(QRgb(Rgb(c))));
    }

    void LoadBitmap(WidgetId w, std::string_view resourceName) override {
        auto* image = qobject_cast<VclImage*>(form_.Widget(w));
        if (!image)
            return;
        // A name the library lacks throws ResourceError: the calculation ends
        // here and what was written before stays.
        const QImage picture = resources::LoadBitmap(Library(), resourceName);
        // Named by what it shows, for screen readers.
        image->setPicture(picture, PictureName(resourceName));
    }

    void ShowButton(WidgetId w) override {
        if (QWidget* button = form_.Widget(w))
            button->show();
    }

    // Opening is counted, so the month step's reference is normally the
    // calculation's own handle; should the two differ (the file turned up or
    // went away in between), the month's pictures come through the month's
    // reference and the later steps go on with the calculation's.
    void StepBegins(DisplayStep step) override {
        if (step == DisplayStep::Month)
            month_.emplace(form_.libraryFileName_);
    }
    void StepEnds(DisplayStep step) noexcept override {
        if (step == DisplayStep::Month)
            month_.reset();
    }

private:
    resources::ModuleHandle Library() const noexcept { return month_ ? month_->get() : calculation_.get(); }

    TMainForm& form_;
    const resources::LibraryRef calculation_;
    std::optional<resources::LibraryRef> month_;
};

TMainForm::TMainForm(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TMainForm>()) {
    SetupFrame();
    ui_->setupUi(this);
    for (std::size_t i = 0; i < WidgetCount; ++i)
        written_[i] = findChild<QWidget*>(ToQString(WidgetName(static_cast<WidgetId>(i))));
    for (const ElementDescription& d : ElementDescriptions)
        elementButtons_.push_back(Widget(ElementButton(d.element)));
    // The form marks the result widgets; all but the element buttons are
    // shown by every calculation.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->property("result").toBool() && !std::ranges::count(elementButtons_, w))
            shown_.push_back(w);
    ConnectHandlers();
    SetUpChartActions();
    SetUpDetailAction();
    SetUpBirthTimeAction();
    SetUpCardActions();
    SetChartOnScreen(std::nullopt);  // nothing to copy or detail before the first calculation
    SetUpAccessibility(*this);
    UseListStyle(*this);
    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::SetupFrame() {
    // A fixed dialog frame: close box, no minimise or maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(640, 453);

    SetUpWindowLook(*this, Silver);
    // Silver buttons too, and black text however the desktop is themed.
    QPalette p = palette();
    p.setColor(QPalette::Button, Silver);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        CentreOn(*this, screen->availableGeometry());
}

void TMainForm::ConnectHandlers() {
    connect(ui_->Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);
    connect(ui_->Button2, &QPushButton::clicked, this, &TMainForm::Button2Click);
    connect(ui_->Button3, &QPushButton::clicked, this, &TMainForm::Button3Click);
    connect(ui_->Button4, &QPushButton::clicked, this, &TMainForm::Button4Click);
    // Each element button fills the element window with its own element.
    for (const ElementDescription& d : ElementDescriptions) {
        auto* button = qobject_cast<QPushButton*>(Widget(ElementButton(d.element)));
        connect(button, &QPushButton::clicked, this, [this, e = d.element] { ElementButtonClick(e); });
    }
    // As on every desktop: F1 opens the help, Return presses the focused
    // button; and Return in a list calculates, as "Произвести расчет" does.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, &TMainForm::Button4Click);
    PressButtonsOnReturn(*this);
    for (QComboBox* list : {ui_->ComboBox1, ui_->ComboBox2, ui_->ComboBox3, ui_->ComboBox4, ui_->ComboBox5})
        PressOnReturn(*list, *ui_->Button2);
}

void TMainForm::SetUpChartActions() {
    // Their keys work wherever the focus is in the window.
    for (const ChartActionRow& row : ChartActionTable) {
        auto* action = new QAction(ToQString(row.text), this);
        action->setShortcut(QKeySequence(row.key));
        connect(action, &QAction::triggered, this, row.handler);
        addAction(action);
        chartActions_.push_back(action);
    }
    // The context menu shows them: a right click anywhere on the window, or
    // the menu key, which the desktop turns into the same request; Shift+F10
    // is the menu key of keyboards without one, and Qt leaves it to programs.
    setContextMenuPolicy(Qt::CustomContextMenu);
    auto* lists = new MenuOverLists(this, [this](const QPoint& at) { ShowChartMenu(at); });
    for (QComboBox* list : findChildren<QComboBox*>())
        list->installEventFilter(lists);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowChartMenu(mapToGlobal(at)); });
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this), &QShortcut::activated, this, [this] {
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != window())
            focus = this;
        ShowChartMenu(focus->mapToGlobal(focus->rect().center()));
    });
}

QList<QAction*> TMainForm::ContextMenuActions() const {
    QList<QAction*> actions(chartActions_.begin(), chartActions_.end());
    if (detailAction_)
        actions << detailAction_;
    if (birthTimeAction_)
        actions << birthTimeAction_;
    if (saveCardAction_)
        actions << saveCardAction_ << cardsAction_;
    return actions;
}

void TMainForm::ShowChartMenu(const QPoint& globalPos) {
    QMenu menu(this);
    menu.addActions(ContextMenuActions());
    menu.exec(globalPos);
}

void TMainForm::SetChartOnScreen(std::optional<ChartInput> in) {
    chart_ = in;
    // The dialog asks for a birth, and the card index is there with a chart
    // or without one.
    for (QAction* action : ContextMenuActions())
        action->setEnabled(action == birthTimeAction_ || action == cardsAction_ || chart_.has_value());
    // The dialog's result stays the chart's origin only for the chart it gave.
    if (!chart_ || !birthTimeApplying_)
        birthTimeOnScreen_.reset();
    else
        birthTimeOnScreen_ = birthTimeApplying_;
    RefreshDetail();  // an open detailed chart follows, empty while there is no chart
}

void TMainForm::FormCreate() {
    for (QComboBox* list : {ui_->ComboBox1, ui_->ComboBox2, ui_->ComboBox3, ui_->ComboBox4, ui_->ComboBox5})
        list->setCurrentIndex(0);
    for (QWidget* w : elementButtons_)
        w->hide();
    for (QWidget* w : shown_)
        w->hide();
}

void TMainForm::Button1Click() { close(); }

void TMainForm::Button2Click() {
    Guarded([this] {
        Calculate();
        AnnounceChart(*this);
    });
}

void TMainForm::Calculate() {
    // Until this calculation has run to its end, what the window shows is no
    // chart of these inputs (nor, after an impossible date, of the lists).
    SetChartOnScreen(std::nullopt);
    cardOnScreen_.reset();
    const ChartInput in{static_cast<unsigned>(ui_->ComboBox1->currentIndex() + 1),
                        static_cast<unsigned>(ui_->ComboBox2->currentIndex() + 1),
                        static_cast<unsigned>(ui_->ComboBox3->currentIndex() + 1924),
                        static_cast<unsigned>(ui_->ComboBox4->currentIndex() + 1),
                        ui_->ComboBox5->currentIndex() + 1};
    SetInputs(state_, in.day, in.month, in.year, in.hour, in.sex);

    View view(*this);  // opens the library for the calculation

    // Every write below only marks widgets for repainting; the whole new chart
    // is painted in one pass once the handler returns to the message loop.
    for (QWidget* w : elementButtons_)
        w->hide();
    for (QWidget* w : shown_)
        w->show();
    LookupYears(state_);
    RunDisplaySteps(state_, view);
    SetChartOnScreen(in);
}

void TMainForm::SetUpDetailAction() {
    detailAction_ = new QAction(QStringLiteral("Подробная карта"), this);
    detailAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    addAction(detailAction_);
    connect(detailAction_, &QAction::triggered, this, [this] { Guarded([this] { ShowDetail(); }); });
}

void TMainForm::ShowDetail() {
    if (!detail_) detail_ = new TDetail(this);
    FillDetail();  // before showing: the window is placed at its filled size
    detail_->show();
    detail_->raise();
    detail_->activateWindow();
}

void TMainForm::RefreshDetail() {
    if (detail_ && detail_->isVisible()) FillDetail();
}

void TMainForm::FillDetail() {
    const auto* age = qobject_cast<VclLabel*>(Widget(WidgetId::Label_Age1));
    // The title names the person when the chart on screen is a card's.
    const QString name = cardOnScreen_ ? QString::fromStdString(cardOnScreen_->name) : QString();
    detail_->ShowChart(chart_ ? DescribeDetailed(state_) : std::nullopt, chart_.value_or(ChartInput{}),
                       age ? age->text() : QString(), name);
    detail_->ShowYears(chart_ ? DescribeYears(state_) : std::nullopt);
}

void TMainForm::SetUpBirthTimeAction() {
    birthTimeAction_ = new QAction(QStringLiteral("Время и место рождения…"), this);
    birthTimeAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    addAction(birthTimeAction_);
    connect(birthTimeAction_, &QAction::triggered, this, [this] { Guarded([this] { ShowBirthTime(); }); });
}

std::optional<std::chrono::year_month_day> TMainForm::ListDate() const {
    const std::chrono::year_month_day date{std::chrono::year{ui_->ComboBox3->currentIndex() + 1924},
                                           std::chrono::month{static_cast<unsigned>(ui_->ComboBox2->currentIndex() + 1)},
                                           std::chrono::day{static_cast<unsigned>(ui_->ComboBox1->currentIndex() + 1)}};
    if (!date.ok()) return std::nullopt;
    return date;
}

void TMainForm::ShowBirthTime(const std::optional<birth_time::BirthTimeEntry>& entry) {
    if (!birthTime_) {
        birthTime_ = new TBirthTime(this);
        connect(birthTime_, &TBirthTime::Applied, this,
                [this](const birth_time::BirthTimeEntry&, const birth_time::BirthTimeResult& result) {
                    ApplyBirthTime(result);
                });
    }
    if (entry) {
        birthTime_->SetEntry(*entry);
    } else if (const auto date = ListDate()) {
        // The lists show the date of birth, unless they show the chart the
        // dialog gave, whose date may be the next day (a birth after 23:00).
        const bool listsShowDialogChart =
            birthTimeOnScreen_ && chart_ && *chart_ == birth_time::ChartInputOf(*birthTimeOnScreen_, chart_->sex) &&
            ListDate() == birthTimeOnScreen_->date &&
            ui_->ComboBox4->currentIndex() == birthTimeOnScreen_->hourPosition;
        if (!listsShowDialogChart)
            birthTime_->SetDate(*date);
    }
    birthTime_->show();
    birthTime_->raise();
    birthTime_->activateWindow();
}

void TMainForm::ApplyBirthTime(const birth_time::BirthTimeResult& result) {
    const ChartInput in = birth_time::ChartInputOf(result, ui_->ComboBox5->currentIndex() + 1);
    ui_->ComboBox1->setCurrentIndex(static_cast<int>(in.day) - 1);
    ui_->ComboBox2->setCurrentIndex(static_cast<int>(in.month) - 1);
    ui_->ComboBox3->setCurrentIndex(static_cast<int>(in.year) - 1924);
    ui_->ComboBox4->setCurrentIndex(static_cast<int>(in.hour) - 1);
    birthTimeApplying_ = result;
    Button2Click();  // the window's own calculation, its error box and announcement included
    birthTimeApplying_.reset();
    if (birthTimeOnScreen_)
        emit BirthTimeApplied(*birthTimeOnScreen_);
}

void TMainForm::SetUpCardActions() {
    saveCardAction_ = new QAction(QStringLiteral("Сохранить в картотеку…"), this);
    saveCardAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    cardsAction_ = new QAction(QStringLiteral("Картотека…"), this);
    cardsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    for (QAction* action : {saveCardAction_, cardsAction_}) addAction(action);
    connect(saveCardAction_, &QAction::triggered, this, &TMainForm::SaveCardClick);
    connect(cardsAction_, &QAction::triggered, this, &TMainForm::CardsClick);
    // The clock dialog of an opened card, applied: the chart is the card's
    // again when it gives the card's chart.
    connect(this, &TMainForm::BirthTimeApplied, this, [this](const birth_time::BirthTimeResult& result) {
        if (cardOpened_ && cardOpened_->clock == result.entry && chart_ == cardOpened_->birth) {
            cardOnScreen_ = std::make_unique<cards::Card>(*cardOpened_);
            RefreshDetail();
        }
    });
}

cards::CardIndex& TMainForm::CardIndex() {
    if (!cardIndex_) {
        const std::optional<std::string> path = cards::CardsFilePath();
        if (!path)
            throw std::runtime_error("Картотеке негде храниться: не задана домашняя папка (переменные HOME и XDG_DATA_HOME)");
        cardIndex_ = std::make_unique<cards::CardIndex>(*path);
    }
    return *cardIndex_;
}

void TMainForm::SaveCardClick() {
    Guarded([this] {
        if (!chart_) return;
        cards::Card draft;
        draft.birth = *chart_;
        // How the birth was entered: the clock dialog's entry for its chart,
        // or the card's the chart came from.
        if (birthTimeOnScreen_)
            draft.clock = birthTimeOnScreen_->entry;
        else if (cardOnScreen_ && cardOnScreen_->birth == *chart_)
            draft.clock = cardOnScreen_->clock;
        if (const auto saved = TCardDialog::SaveNew(CardIndex(), draft, this)) {
            cardOnScreen_ = std::make_unique<cards::Card>(*saved);
            RefreshDetail();
            if (cards_ && cards_->isVisible()) cards_->Reload();
        }
    });
}

void TMainForm::CardsClick() {
    Guarded([this] {
        cards::CardIndex& index = CardIndex();
        if (!cards_) {
            cards_ = new TCards(index, this);
            connect(cards_, &TCards::OpenRequested, this, &TMainForm::ShowCard);
        }
        // Read before the window shows: a file that is not ours gives the
        // error box, and the window stays closed.
        cards_->Reload();
        cards_->show();
        cards_->raise();
        cards_->activateWindow();
    });
}

void TMainForm::ShowCard(const cards::Card& card) {
    const std::array<int, 5> positions{static_cast<int>(card.birth.day) - 1, static_cast<int>(card.birth.month) - 1,
                                       static_cast<int>(card.birth.year) - 1924, static_cast<int>(card.birth.hour) - 1,
                                       card.birth.sex - 1};
    const std::array<QComboBox*, 5> lists{ui_->ComboBox1, ui_->ComboBox2, ui_->ComboBox3, ui_->ComboBox4, ui_->ComboBox5};
    for (std::size_t i = 0; i < lists.size(); ++i) lists[i]->setCurrentIndex(positions[i]);
    Button2Click();
    if (chart_ == card.birth) {
        cardOnScreen_ = std::make_unique<cards::Card>(card);
        RefreshDetail();
    }
    cardOpened_ = std::make_unique<cards::Card>(card);
    activateWindow();
    raise();
    if (card.clock) ShowBirthTime(*card.clock);
}

void TMainForm::Button3Click() {
    Guarded([this] {
        TAboutBox about(this);
        about.exec();
    });
}

void TMainForm::Button4Click() {
    Guarded([] {
        Application::SetHelpFile(QStringLiteral("TAVOLKIN.HLP"));
        Application::HelpCommand(HELP_CONTENTS, 0);
    });
}

void TMainForm::ElementButtonClick(Element e) {
    Guarded([this, e] { if (element_) element_->ShowElement(e); });
}

std::optional<paper::ChartPage> TMainForm::PageOnScreen() const {
    if (!chart_) return std::nullopt;
    paper::PageSource source{birthTimeOnScreen_, {}, std::nullopt};
    if (cardOnScreen_) {
        source.cardName = cardOnScreen_->name;
        // A card entered as a clock time at a place: its steps, where they
        // still give the chart on screen (the time-zone database may have
        // changed since the card was saved).
        if (!source.birthTime && cardOnScreen_->clock) {
            cli::CardChart card = cli::ChartOfCard(*cardOnScreen_);
            if (card.clock && card.birth == *chart_) source.birthTime = std::move(card.clock);
        }
    }
    return paper::CollectChartPage(*chart_, Today(), source);
}

// Each works on the chart on screen, so none has anything to do before a
// calculation; their actions are disabled then anyway.
void TMainForm::CopyClick() {
    Guarded([this] {
        if (const auto page = PageOnScreen()) CopyChart(*this, *page);
    });
}

void TMainForm::SaveClick() {
    Guarded([this] {
        if (const auto page = PageOnScreen()) SaveChart(*this, *page);
    });
}

void TMainForm::PrintClick() {
    Guarded([this] {
        if (const auto page = PageOnScreen()) PrintChart(*this, *page);
    });
}

void TMainForm::closeEvent(QCloseEvent* e) {
    e->accept();
    emit Closed();
}

}  // namespace korvilen::ui
