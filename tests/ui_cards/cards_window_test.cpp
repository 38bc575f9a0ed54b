// The card index as a user meets it, on the offscreen platform: a chart
// saved from the main window (Ctrl+K) and the question for the same person,
// the window "Картотека" (Ctrl+O) with its search, sorting, opening, editing,
// deleting and "Отменить", export and import, a file that is not ours, a
// full disk, and where the file lives.
#include "Unit_Main.h"
#include "application.h"
#include "birth_time_dialog.h"
#include "card_dialog.h"
#include "cards/exchange.h"
#include "cards/location.h"
#include "cards/store.h"
#include "cards_support.h"
#include "cards_window.h"
#include "import_dialog.h"
#include "window_support.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <csignal>
#include <deque>
#include <functional>

using namespace korvilen;
using namespace korvilen::ui;

namespace {

using cards::test::ListingOf;
using cards::test::MakeCard;
using test::Q;

// Answers the program's modal windows one after another, as a user would:
// each step gets the window that is active and modal, and says whether it
// answered it (else it waits for the next one). A step presses buttons
// through Later: what the press opens runs its own event loop, in which this
// timer must go on to answer the next window.
class ModalSteps : public QObject {
public:
    using Step = std::function<bool(QWidget&)>;
    explicit ModalSteps(std::deque<Step> steps) : steps_(std::move(steps)) {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, &ModalSteps::Poll);
        timer_.start();
        waiting_.start();
    }
    int answered = 0;
    bool Done() const { return steps_.empty(); }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // A window answered is answered once: the next step waits until
        // another one (or none) has come in between.
        if (modal != answeredLast_) answeredLast_ = nullptr;
        if (steps_.empty() || !modal || !modal->isVisible() || modal == answeredLast_) return;
        if (steps_.front()(*modal)) {
            answeredLast_ = modal;
            steps_.pop_front();
            ++answered;
            waiting_.restart();
        } else if (waiting_.elapsed() > 10000) {
            // A step that never comes: the window is closed, so that the
            // test fails instead of waiting for ever.
            qWarning("no answer for %s", modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        }
    }

    std::deque<Step> steps_;
    QTimer timer_;
    QElapsedTimer waiting_;
    QPointer<QWidget> answeredLast_;
};

// Types text into a widget a key at a time, Cyrillic too (QTest::keyClicks
// takes Latin-1 only).
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Runs `action` from the event loop, after the step that asks for it.
void Later(QObject* context, std::function<void()> action) { QTimer::singleShot(0, context, std::move(action)); }

// A step for the dialog of a card: fills what is given and saves, or cancels.
ModalSteps::Step FillCard(QString name, QString group = {}, QString notes = {}, bool save = true) {
    return [=](QWidget& w) {
        auto* dialog = qobject_cast<TCardDialog*>(&w);
        if (!dialog) return false;
        dialog->findChild<QLineEdit*>("Edit_Name")->setText(name);
        dialog->findChild<QComboBox*>("Combo_Group")->setCurrentText(group);
        dialog->findChild<QPlainTextEdit*>("Edit_Notes")->setPlainText(notes);
        auto* button = dialog->findChild<QDialogButtonBox*>("Buttons")->button(save ? QDialogButtonBox::Save
                                                                                       : QDialogButtonBox::Cancel);
        Later(button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        return true;
    };
}

// A step for a message box: records its text and presses the button of that text.
ModalSteps::Step Answer(QString button, QString* text = nullptr) {
    return [=](QWidget& w) {
        auto* box = qobject_cast<QMessageBox*>(&w);
        if (!box) return false;
        if (text) *text = box->text() + u'\n' + box->informativeText();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button) {
                Later(b, [b] { QTest::mouseClick(b, Qt::LeftButton); });
                return true;
            }
        qWarning("no button %s", qPrintable(button));
        box->reject();
        return true;
    };
}

ModalSteps::Step ChooseFile(QString path) {
    return [=](QWidget& w) {
        auto* dialog = qobject_cast<QFileDialog*>(&w);
        if (!dialog) return false;
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setText(path);
        Later(edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
        return true;
    };
}

// Waits for the steps, at most a few seconds.
bool Finished(const ModalSteps& steps) {
    return QTest::qWaitFor([&] { return steps.Done() && !QApplication::activeModalWidget(); }, 5000);
}

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace

class CardsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void savingAChartMakesTheFileWithTheCard();
    void theSamePersonIsAskedAbout();
    void searchSortAndCount();
    void openingACardCalculatesItsChart();
    void aClockCardOpensTheClockDialog();
    void editDeleteAndUndo();
    void anotherProgramsCardsAfterF5();
    void aFileThatIsNotOursKeepsTheIndexClosed();
    void aFullDiskKeepsWhatWasTyped();
    void exportAndImport();
    void aHostileImportImportsNothing();
    void namesForAScreenReader();
    void theFileIsWhereQtLooks();

private:
    // A shown main window with the keys working.
    TMainForm& Form() {
        if (!form_) {
            form_ = std::make_unique<TMainForm>();
            Application::SetMainWindow(form_.get());
            form_->show();
            form_->activateWindow();
            if (!QTest::qWaitForWindowActive(form_.get())) qWarning("the main window did not become active");
        }
        return *form_;
    }
    void Key(QWidget& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w)) qWarning("the window did not become active");
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == w.window() ? focus : &w, key, modifiers);
    }
    // A key into a widget of a window that is made active first, as the
    // window's keys need it (a dialog that closed may have left none active).
    void KeyTo(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        target->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(target->window())) qWarning("the window did not become active");
        target->setFocus();
        QTest::keyClick(target, key, modifiers);
    }
    void Calculate(const test::Selection& s) {
        test::Select(Form(), s);
        QTest::mouseClick(Form().findChild<QPushButton*>("Button2"), Qt::LeftButton);
    }
    TCards& OpenCards() {
        Key(Form(), Qt::Key_O);
        TCards* w = Form().CardsWindow();
        Q_ASSERT(w);
        if (!QTest::qWaitForWindowExposed(w)) qWarning("the card index window was not shown");
        return *w;
    }
    QStringList ShownNames(const TCards& w) {
        QStringList names;
        for (const cards::Card& c : w.ShownCards()) names << Q(c.name);
        return names;
    }
    std::string Path() const { return dir_->path().toStdString() + "/korvilen/cards.sqlite"; }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TMainForm> form_;
};

void CardsWindowTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", dir_->path().toUtf8());
}

void CardsWindowTest::cleanup() {
    form_.reset();
    dir_.reset();
}

void CardsWindowTest::savingAChartMakesTheFileWithTheCard() {
    TMainForm& f = Form();
    // No chart: nothing to save; the index can be opened all the same.
    QVERIFY(!f.SaveCardAction()->isEnabled());
    QVERIFY(f.CardsAction()->isEnabled());
    QVERIFY(f.ContextMenuActions().contains(f.SaveCardAction()));
    QVERIFY(f.ContextMenuActions().contains(f.CardsAction()));
    Calculate({15, 5, 1980, 6, 2});
    QVERIFY(f.SaveCardAction()->isEnabled());
    QVERIFY(ListingOf(dir_->path().toStdString()).empty());

    // The save button waits for a name; blanks are none.
    bool blankRefused = false;
    const ModalSteps::Step fill = FillCard(QStringLiteral("Анна Ёлкина"), QStringLiteral("Клиенты"),
                                           QStringLiteral("первая встреча\nвторая строка"));
    ModalSteps steps({[&](QWidget& w) {
        auto* dialog = qobject_cast<TCardDialog*>(&w);
        if (!dialog) return false;
        auto* save = dialog->findChild<QDialogButtonBox*>("Buttons")->button(QDialogButtonBox::Save);
        blankRefused = !save->isEnabled();  // the dialog opens with no name
        dialog->findChild<QLineEdit*>("Edit_Name")->setText(QStringLiteral("   "));
        blankRefused = blankRefused && !save->isEnabled();
        QTest::keyClick(dialog->findChild<QLineEdit*>("Edit_Name"), Qt::Key_Return);  // does nothing
        blankRefused = blankRefused && dialog->isVisible() && dialog->result() == QDialog::Rejected;
        return fill(w);
    }});
    Key(f, Qt::Key_K);
    QVERIFY(Finished(steps));
    QVERIFY(blankRefused);

    const std::vector<cards::Card> all = cards::ReadCards(Path());
    QCOMPARE(all.size(), 1u);
    QCOMPARE(Q(all[0].name), QStringLiteral("Анна Ёлкина"));
    QCOMPARE(Q(all[0].group), QStringLiteral("Клиенты"));
    QCOMPARE(Q(all[0].notes), QStringLiteral("первая встреча\nвторая строка"));
    QVERIFY(all[0].birth == (ChartInput{15, 5, 1980, 6, 2}));
    QVERIFY(f.CardOnScreen());
    QCOMPARE(Q(f.CardOnScreen()->name), QStringLiteral("Анна Ёлкина"));
    // A new calculation is the lists' chart again.
    Calculate({16, 5, 1980, 6, 2});
    QVERIFY(!f.CardOnScreen());

    // The group offered next time: the groups in use.
    QStringList offered;
    ModalSteps look({[&](QWidget& w) {
        auto* dialog = qobject_cast<TCardDialog*>(&w);
        if (!dialog) return false;
        auto* group = dialog->findChild<QComboBox*>("Combo_Group");
        for (int i = 0; i < group->count(); ++i) offered << group->itemText(i);
        dialog->reject();
        return true;
    }});
    Key(f, Qt::Key_K);
    QVERIFY(Finished(look));
    QCOMPARE(offered, QStringList{QStringLiteral("Клиенты")});
    QCOMPARE(cards::ReadCards(Path()).size(), 1u);  // cancelled: nothing saved
}

void CardsWindowTest::theSamePersonIsAskedAbout() {
    TMainForm& f = Form();
    Calculate({15, 5, 1980, 6, 2});
    ModalSteps first({FillCard(QStringLiteral("Анна"))});
    Key(f, Qt::Key_K);
    QVERIFY(Finished(first));

    // "АННА" with the same birth: asked; "Отмена" goes back to the dialog,
    // which keeps what was typed and is then cancelled.
    QString question;
    QString keptName;
    ModalSteps cancelled({FillCard(QStringLiteral("АННА"), {}, QStringLiteral("другая")),
                          Answer(QStringLiteral("Отмена"), &question), [&](QWidget& w) {
                              auto* dialog = qobject_cast<TCardDialog*>(&w);
                              if (!dialog) return false;
                              keptName = dialog->findChild<QLineEdit*>("Edit_Name")->text();
                              dialog->reject();
                              return true;
                          }});
    Key(f, Qt::Key_K);
    QVERIFY(Finished(cancelled));
    QVERIFY2(question.contains(QStringLiteral("уже есть карточка «Анна»")), qPrintable(question));
    QCOMPARE(keptName, QStringLiteral("АННА"));
    QCOMPARE(cards::ReadCards(Path()).size(), 1u);

    ModalSteps again({FillCard(QStringLiteral("АННА")), Answer(QStringLiteral("Сохранить ещё одну"))});
    Key(f, Qt::Key_K);
    QVERIFY(Finished(again));
    QCOMPARE(cards::ReadCards(Path()).size(), 2u);

    // Another period is another chart: no question.
    Calculate({15, 5, 1980, 7, 2});
    ModalSteps other({FillCard(QStringLiteral("Анна"))});
    Key(f, Qt::Key_K);
    QVERIFY(Finished(other));
    QCOMPARE(other.answered, 1);
    QCOMPARE(cards::ReadCards(Path()).size(), 3u);
}

void CardsWindowTest::searchSortAndCount() {
    {
        cards::CardIndex index(Path());
        index.Add(MakeCard("Пётр Ёлкин", {3, 3, 1950, 2, 1}, "Семья"));
        index.Add(MakeCard("анна", {15, 5, 1980, 6, 2}, "Клиенты", "Просила позвонить в ЧЕТВЕРГ"));
        index.Add(MakeCard("Борис", {1, 1, 1924, 12, 1}, "Клиенты"));
        index.Add(MakeCard("Вера", {31, 12, 2007, 1, 2}));
    }
    TCards& w = OpenCards();
    QCOMPARE(ShownNames(w), (QStringList{"анна", "Борис", "Вера", "Пётр Ёлкин"}));  // by name, case aside
    auto* count = w.findChild<QLabel*>("Label_Count");
    QCOMPARE(count->text(), QStringLiteral("Карточек: 4"));

    // Typing filters at once: names, groups, notes; case and ё/е ignored.
    Type(w.SearchField(), QStringLiteral("ЕЛК"));
    QCOMPARE(ShownNames(w), QStringList{"Пётр Ёлкин"});
    QCOMPARE(count->text(), QStringLiteral("Найдено: 1 из 4"));
    w.SearchField()->clear();
    Type(w.SearchField(), QStringLiteral("четверг"));
    QCOMPARE(ShownNames(w), QStringList{"анна"});
    w.SearchField()->clear();
    Type(w.SearchField(), QStringLiteral("клиенты"));
    QCOMPARE(ShownNames(w), (QStringList{"анна", "Борис"}));
    w.SearchField()->clear();
    Type(w.SearchField(), QStringLiteral("нет такого"));
    QVERIFY(w.ShownCards().empty());
    QVERIFY(!w.findChild<QPushButton*>("Button_Open")->isEnabled());
    w.SearchField()->clear();
    QCOMPARE(count->text(), QStringLiteral("Карточек: 4"));

    // Each column sorts by what it means, both ways.
    const struct {
        int column;
        QStringList ascending;
    } orders[] = {
        {1, {"Борис", "Пётр Ёлкин", "анна", "Вера"}},       // birth date
        {2, {"Вера", "Пётр Ёлкин", "анна", "Борис"}},       // period
        {3, {"Борис", "Пётр Ёлкин", "анна", "Вера"}},       // sex, then as before
        {5, {"Вера", "анна", "Борис", "Пётр Ёлкин"}},       // group (none first), then as before
    };
    for (const auto& o : orders) {
        w.Table()->sortByColumn(0, Qt::AscendingOrder);
        w.Table()->sortByColumn(o.column, Qt::AscendingOrder);
        QCOMPARE(ShownNames(w), o.ascending);
        w.Table()->sortByColumn(o.column, Qt::DescendingOrder);
        QStringList reversed(o.ascending.rbegin(), o.ascending.rend());
        if (o.column == 3 || o.column == 5) continue;  // ties keep their order either way
        QCOMPARE(ShownNames(w), reversed);
    }
    // The day pillar in the order of the sixty days.
    w.Table()->sortByColumn(4, Qt::AscendingOrder);
    int last = -1;
    for (const cards::Card& c : w.ShownCards()) {
        const int order = cards::DayPillarOrder(c.birth);
        QVERIFY(order >= last);
        last = order;
    }
    QCOMPARE(w.Table()->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Дневной столп"));
    QCOMPARE(w.Table()->model()->index(0, 4).data().toString(), Q(cards::DayPillarText(w.ShownCards()[0].birth)));
}

void CardsWindowTest::openingACardCalculatesItsChart() {
    {
        cards::CardIndex index(Path());
        index.Add(MakeCard("Анна", {15, 5, 1980, 6, 2}));
        index.Add(MakeCard("Борис", {1, 1, 1924, 12, 1}));
    }
    TMainForm& f = Form();
    TCards& w = OpenCards();
    // From the keyboard alone: a search, Down into the list, Enter.
    Type(w.SearchField(), QStringLiteral("бор"));
    QTest::keyClick(w.SearchField(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), w.Table());
    QTest::keyClick(w.Table(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return !w.isVisible(); }));
    QVERIFY(f.ChartOnScreen() == (ChartInput{1, 1, 1924, 12, 1}));
    QVERIFY(f.CardOnScreen());
    QCOMPARE(Q(f.CardOnScreen()->name), QStringLiteral("Борис"));
    QCOMPARE(f.findChild<QComboBox*>("ComboBox4")->currentIndex(), 11);
    // The chart is the one the lists give: the window as after the button.
    const test::RecordingView expected = test::Expected({1, 1, 1924, 12, 1});
    QCOMPARE(qobject_cast<VclLabel*>(f.Widget(WidgetId::Label_DayGan))->text(), Q(expected.Text(WidgetId::Label_DayGan)));

    // Enter in the search field opens the one card it found; a double click opens too.
    TCards& again = OpenCards();
    Type(again.SearchField(), QStringLiteral("анн"));
    QTest::keyClick(again.SearchField(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return !again.isVisible(); }));
    QVERIFY(f.ChartOnScreen() == (ChartInput{15, 5, 1980, 6, 2}));
    TCards& third = OpenCards();
    third.SearchField()->clear();
    QTableView* t = third.Table();
    const QRect row = t->visualRect(t->model()->index(1, 0));
    // A double click as a mouse makes it: a click, then the second press.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, row.center());
    QVERIFY(QTest::qWaitFor([&] { return !third.isVisible(); }));
    QVERIFY(f.ChartOnScreen() == (ChartInput{1, 1, 1924, 12, 1}));
}

// A card entered as a clock time at a place: opened, its chart is calculated
// and "Время и место рождения" opens filled with its entry, ready to apply;
// applied, the chart is the card's still. A chart the dialog gave is saved
// with its entry.
void CardsWindowTest::aClockCardOpensTheClockDialog() {
    TMainForm& f = Form();
    // The dialog's chart of the entry, saved as a card.
    f.BirthTimeAction()->trigger();
    TBirthTime* clock = f.BirthTimeDialog();
    QVERIFY(clock && clock->isVisible());
    const cards::ClockEntry entry = cards::test::SamaraClock();
    clock->SetEntry(entry);
    QVERIFY(clock->Result());
    QTest::mouseClick(clock->findChild<QPushButton*>("Button_Apply"), Qt::LeftButton);
    QVERIFY(f.BirthTimeOnScreen());
    const ChartInput chart = *f.ChartOnScreen();
    ModalSteps save({FillCard(QStringLiteral("По часам"))});
    f.SaveCardAction()->trigger();
    QVERIFY(Finished(save));
    const std::vector<cards::Card> saved = cards::ReadCards(Path());
    QCOMPARE(saved.size(), 1u);
    QVERIFY(saved[0].clock == entry);
    QVERIFY(saved[0].birth == chart);

    // Another chart, then the card opened again.
    Calculate({1, 1, 1924, 1, 1});
    clock->close();
    clock->SetEntry({});  // the dialog forgets the entry
    TCards& w = OpenCards();
    QTest::keyClick(w.SearchField(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return !w.isVisible(); }));
    QVERIFY(f.ChartOnScreen() == chart);
    QVERIFY(f.CardOnScreen());
    QVERIFY(clock->isVisible());
    QVERIFY(clock->Entry() == entry);
    QVERIFY(clock->Result());
    QTest::mouseClick(clock->findChild<QPushButton*>("Button_Apply"), Qt::LeftButton);
    QVERIFY(f.ChartOnScreen() == chart);
    QVERIFY(f.CardOnScreen());
    QCOMPARE(Q(f.CardOnScreen()->name), QStringLiteral("По часам"));
}

void CardsWindowTest::editDeleteAndUndo() {
    std::int64_t borisId = 0;
    {
        cards::CardIndex index(Path());
        index.Add(MakeCard("Анна", {15, 5, 1980, 6, 2}, "Клиенты"));
        borisId = index.Add(MakeCard("Борис", {1, 1, 1924, 12, 1})).id;
        index.Add(MakeCard("Вера", {2, 2, 1970, 2, 2}));
    }
    TCards& w = OpenCards();
    QTest::keyClick(w.SearchField(), Qt::Key_Down);  // Анна
    ModalSteps edit({FillCard(QStringLiteral("Анна Петровна"), QStringLiteral("Ученики"), QStringLiteral("новые заметки"))});
    KeyTo(w.Table(), Qt::Key_F2);
    QVERIFY(Finished(edit));
    cards::Card anna = cards::ReadCards(Path())[0];
    QCOMPARE(Q(anna.name), QStringLiteral("Анна Петровна"));
    QCOMPARE(Q(anna.notes), QStringLiteral("новые заметки"));
    QCOMPARE(ShownNames(w), (QStringList{"Анна Петровна", "Борис", "Вера"}));
    QCOMPARE(Q(w.ChosenCards().at(0).name), QStringLiteral("Анна Петровна"));

    // Delete asks; "Отмена" keeps the card.
    KeyTo(w.Table(), Qt::Key_Down);  // Борис
    QString question;
    ModalSteps no({Answer(QStringLiteral("Отмена"), &question)});
    KeyTo(w.Table(), Qt::Key_Delete);
    QVERIFY(Finished(no));
    QVERIFY2(question.contains(QStringLiteral("Удалить карточку «Борис» (1.01.1924)?")), qPrintable(question));
    QCOMPARE(cards::ReadCards(Path()).size(), 3u);
    auto* undo = w.findChild<QPushButton*>("Button_Undo");
    QVERIFY(!undo->isEnabled());

    ModalSteps yes({Answer(QStringLiteral("Удалить"))});
    KeyTo(w.Table(), Qt::Key_Delete);
    QVERIFY(Finished(yes));
    QCOMPARE(ShownNames(w), (QStringList{"Анна Петровна", "Вера"}));
    QCOMPARE(cards::ReadCards(Path()).size(), 2u);
    QVERIFY(undo->isEnabled());
    QCOMPARE(Q(w.ChosenCards().at(0).name), QStringLiteral("Вера"));  // the next one down

    // "Отменить" (Ctrl+Z) brings it back as it was, under its number.
    KeyTo(w.Table(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ShownNames(w), (QStringList{"Анна Петровна", "Борис", "Вера"}));
    const std::vector<cards::Card> back = cards::ReadCards(Path());
    QCOMPARE(back.size(), 3u);
    QCOMPARE(back[1].id, borisId);
    QVERIFY(!undo->isEnabled());

    // Several at once, and "Отменить" only while the window is open.
    w.Table()->selectAll();
    ModalSteps all({Answer(QStringLiteral("Удалить"), &question)});
    KeyTo(w.Table(), Qt::Key_Delete);
    QVERIFY(Finished(all));
    QVERIFY2(question.contains(QStringLiteral("Удалить выбранные карточки (3)?")), qPrintable(question));
    QVERIFY(cards::ReadCards(Path()).empty());
    w.close();
    TCards& reopened = OpenCards();
    QVERIFY(!reopened.findChild<QPushButton*>("Button_Undo")->isEnabled());
    QVERIFY(reopened.ShownCards().empty());
}

void CardsWindowTest::anotherProgramsCardsAfterF5() {
    TCards& w = OpenCards();
    QVERIFY(w.ShownCards().empty());
    QCOMPARE(w.findChild<QLabel*>("Label_File")->text(), QStringLiteral("Файл картотеки: ") + Q(Path()));
    QVERIFY(ListingOf(dir_->path().toStdString()).empty());  // opening made no file
    cards::CardIndex other(Path());
    other.Add(MakeCard("Из другой программы"));
    KeyTo(w.SearchField(), Qt::Key_F5);
    QCOMPARE(ShownNames(w), QStringList{"Из другой программы"});
    // ... and the other program sees this one's.
    TMainForm& f = Form();
    Calculate({15, 5, 1980, 6, 2});
    ModalSteps save({FillCard(QStringLiteral("Из этой"))});
    f.SaveCardAction()->trigger();  // (the window's keys are another test's)
    QVERIFY(Finished(save));
    QCOMPARE(other.All().size(), 2u);
    QCOMPARE(ShownNames(w), (QStringList{"Из другой программы", "Из этой"}));  // the open window follows
}

void CardsWindowTest::aFileThatIsNotOursKeepsTheIndexClosed() {
    const std::string path = Path();
    QDir().mkpath(dir_->path() + QStringLiteral("/korvilen"));
    cards::test::WriteFile(path, "PK\x03\x04 a zip file that someone put here");
    const auto before = ListingOf(dir_->path().toStdString());
    TMainForm& f = Form();
    for (const Qt::Key key : {Qt::Key_O, Qt::Key_K}) {
        if (key == Qt::Key_K) Calculate({15, 5, 1980, 6, 2});
        test::MessageBoxWatch box;
        Key(f, key);
        QVERIFY(QTest::qWaitFor([&] { return box.seen; }));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QVERIFY2(box.text.contains(QStringLiteral("«") + Q(path) + QStringLiteral("»")), qPrintable(box.text));
        QVERIFY2(box.text.contains(QStringLiteral("не файл базы данных SQLite")), qPrintable(box.text));
        QVERIFY2(box.text.contains(QStringLiteral("переместите его")), qPrintable(box.text));
        QVERIFY(!f.CardsWindow() || !f.CardsWindow()->isVisible());
    }
    QCOMPARE(ListingOf(dir_->path().toStdString()), before);
    // The chart goes on.
    Calculate({1, 1, 1924, 1, 1});
    QVERIFY(f.ChartOnScreen() == (ChartInput{1, 1, 1924, 1, 1}));
    // Moved away: a new index.
    QVERIFY(QFile::rename(Q(path), Q(path) + QStringLiteral(".old")));
    ModalSteps save({FillCard(QStringLiteral("Анна"))});
    Key(f, Qt::Key_K);
    QVERIFY(Finished(save));
    QCOMPARE(cards::ReadCards(path).size(), 1u);
}

void CardsWindowTest::aFullDiskKeepsWhatWasTyped() {
    TMainForm& f = Form();
    Calculate({15, 5, 1980, 6, 2});
    QString error, keptNotes;
    const QString notes(20000, QChar(u'ж'));
    {
        FileSizeLimit limit(4096);
        ModalSteps steps({FillCard(QStringLiteral("Анна"), {}, notes), Answer(QStringLiteral("OK"), &error),
                          [&](QWidget& w) {
                              auto* dialog = qobject_cast<TCardDialog*>(&w);
                              if (!dialog) return false;
                              keptNotes = dialog->findChild<QPlainTextEdit*>("Edit_Notes")->toPlainText();
                              dialog->reject();
                              return true;
                          }});
        Key(f, Qt::Key_K);
        QVERIFY(Finished(steps));
    }
    QVERIFY2(error.contains(QStringLiteral("Карточка не сохранена")), qPrintable(error));
    QVERIFY2(error.contains(Q(std::generic_category().message(EFBIG))), qPrintable(error));
    QCOMPARE(keptNotes, notes);
    QVERIFY(ListingOf(dir_->path().toStdString()).empty());  // neither the file nor its folder
    QVERIFY(f.ChartOnScreen() == (ChartInput{15, 5, 1980, 6, 2}));
}

void CardsWindowTest::exportAndImport() {
    {
        cards::CardIndex index(Path());
        cards::Card anna = MakeCard("Анна", {15, 5, 1980, 6, 2}, "Клиенты", "мои заметки");
        anna.clock = cards::test::SamaraClock();
        index.Add(anna);
        index.Add(MakeCard("=Борис", {1, 1, 1924, 12, 1}));
    }
    TCards& w = OpenCards();
    const QString json = dir_->path() + QStringLiteral("/копия.json");
    ModalSteps exportAll({ChooseFile(json)});
    w.ExportMenu()->actions().at(0)->trigger();
    QVERIFY(Finished(exportAll));
    const cards::ParsedCards exported = cards::ParseCardsJson(cards::test::ReadFile(json.toStdString()));
    QVERIFY(!exported.error);
    QCOMPARE(exported.cards.size(), 2u);

    // The chosen ones, as CSV.
    const QString csv = dir_->path() + QStringLiteral("/таблица.csv");
    Type(w.SearchField(), QStringLiteral("бор"));
    ModalSteps exportChosen({ChooseFile(csv)});
    w.ExportMenu()->actions().at(1)->trigger();
    QVERIFY(Finished(exportChosen));
    const std::string table = cards::test::ReadFile(csv.toStdString());
    QVERIFY(table.starts_with("\xEF\xBB\xBFИмя;"));
    QVERIFY(table.find("\r\n'=Борис;1.01.1924;") != std::string::npos);
    QVERIFY(table.find("Анна") == std::string::npos);
    w.SearchField()->clear();

    // Changed here, then the copy imported: the same card stays, the changed
    // one is a conflict, decided for the file's; a deleted one comes back.
    {
        cards::CardIndex index(Path());
        cards::Card anna = index.All()[0];
        anna.notes = "изменено после копии";
        index.Update(anna);
        index.Remove(index.All()[1].id);
    }
    QString summary, done;
    bool choiceByTab = false;
    ModalSteps import({ChooseFile(json), [&](QWidget& wd) {
                           auto* ask = qobject_cast<TImportDialog*>(&wd);
                           if (!ask) return false;
                           summary = ask->findChild<QLabel*>("Label_Summary")->text();
                           if (!ask->ChoiceList(0)) return false;
                           // From the keyboard: Tab from the list of conflicts to the choice.
                           auto* conflicts = ask->findChild<QTableWidget*>("Table_Conflicts");
                           ask->activateWindow();
                           if (!QTest::qWaitForWindowActive(ask)) return false;
                           conflicts->setFocus();
                           QTest::keyClick(conflicts, Qt::Key_Tab);
                           choiceByTab = QApplication::focusWidget() == ask->ChoiceList(0);
                           ask->ChoiceList(0)->setCurrentIndex(1);  // take the file's
                           Later(ask, [ask] { ask->accept(); });
                           return true;
                       },
                       Answer(QStringLiteral("OK"), &done)});
    QTest::mouseClick(w.findChild<QPushButton*>("Button_Import"), Qt::LeftButton);
    QVERIFY(Finished(import));
    QVERIFY2(summary.contains(QStringLiteral("Новых — 1")) && summary.contains(QStringLiteral("расхождений — 1")),
             qPrintable(summary));
    QVERIFY2(done.contains(QStringLiteral("добавлено карточек — 1, заменено — 1")), qPrintable(done));
    QVERIFY(choiceByTab);
    const std::vector<cards::Card> after = cards::ReadCards(Path());
    QCOMPARE(after.size(), 2u);
    QCOMPARE(Q(after[0].notes), QStringLiteral("мои заметки"));
    QVERIFY(after[0].clock == cards::test::SamaraClock());
    QCOMPARE(ShownNames(w), (QStringList{"=Борис", "Анна"}));
}

void CardsWindowTest::aHostileImportImportsNothing() {
    {
        cards::CardIndex index(Path());
        index.Add(MakeCard("Анна"));
    }
    const QString bad = dir_->path() + QStringLiteral("/плохой.json");
    cards::test::WriteFile(bad.toStdString(), "{\"format\":\"korvilen-cards\",\"version\":1,\"cards\":[\n"
                                              "{\"name\":\"Новая\",\"birth\":{\"day\":1,\"month\":1,\"year\":1990,\"hour\":1,\"sex\":1}},\n"
                                              "{\"name\":\"Плохая\",\"birth\":{\"day\":31,\"month\":2,\"year\":1990,\"hour\":1,\"sex\":1}}]}");
    TCards& w = OpenCards();
    QString error;
    ModalSteps steps({ChooseFile(bad), Answer(QStringLiteral("OK"), &error)});
    QTest::mouseClick(w.findChild<QPushButton*>("Button_Import"), Qt::LeftButton);
    QVERIFY(Finished(steps));
    QVERIFY2(error.contains(QStringLiteral("Ничего не импортировано из файла «") + bad), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("карточка 2 («Плохая»), поле «birth»")), qPrintable(error));
    QCOMPARE(cards::ReadCards(Path()).size(), 1u);
    QCOMPARE(ShownNames(w), QStringList{"Анна"});
}

void CardsWindowTest::namesForAScreenReader() {
    TMainForm& f = Form();
    Calculate({15, 5, 1980, 6, 2});
    QStringList unnamed;
    ModalSteps look({[&](QWidget& w) {
        auto* dialog = qobject_cast<TCardDialog*>(&w);
        if (!dialog) return false;
        for (const char* name : {"Edit_Name", "Combo_Group", "Edit_Notes"}) {
            QWidget* field = dialog->findChild<QWidget*>(name);
            if (test::AccessibleName(field).isEmpty()) unnamed << name;
            // Its label is tied to it, so a screen reader says which field it is.
            bool labelled = false;
            for (QLabel* label : dialog->findChildren<QLabel*>()) labelled = labelled || label->buddy() == field;
            if (!labelled) unnamed << QStringLiteral("%1 has no label").arg(name);
        }
        dialog->reject();
        return true;
    }});
    Key(f, Qt::Key_K);
    QVERIFY(Finished(look));
    TCards& w = OpenCards();
    // Every control of the form (Qt's own parts inside them aside).
    for (QWidget* widget : w.findChildren<QWidget*>())
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QStringLiteral("qt_")) &&
            (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
             qobject_cast<QTableView*>(widget)) &&
            test::AccessibleName(widget).isEmpty())
            unnamed << widget->objectName();
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u' ')));
    QCOMPARE(w.findChild<QLabel*>("Label_Search")->buddy(), w.SearchField());
    QCOMPARE(QApplication::focusWidget(), w.SearchField());  // typing searches at once
}

void CardsWindowTest::theFileIsWhereQtLooks() {
    // The window's folder by Qt, for the program's name, and the core's by the
    // same rule (which korvilen-chart uses) agree, with XDG_DATA_HOME and without.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("korvilen"));
    const QByteArray home = qgetenv("HOME");
    for (const bool xdg : {true, false}) {
        if (!xdg) qunsetenv("XDG_DATA_HOME");
        const QString qt = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const std::optional<std::string> core = cards::CardsFilePath();
        QVERIFY(core);
        QCOMPARE(QDir::cleanPath(qt) + QStringLiteral("/cards.sqlite"), Q(*core));
    }
    QCoreApplication::setApplicationName(name);
    qputenv("XDG_DATA_HOME", dir_->path().toUtf8());
    qputenv("HOME", home);
}

QTEST_MAIN(CardsWindowTest)
#include "cards_window_test.moc"
