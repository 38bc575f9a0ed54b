// The windows as a screen reader and a keyboard user meet them: what each
// picture and result says, the order of the tree, the labelled lists, the
// summary after a calculation, the keys, Qt's own texts in Russian and lists
// whose entries show whole.
#include "Unit_Element.h"
#include "Unit_Main.h"
#include "accessible_chart.h"
#include "application.h"
#include "form_geometry.h"
#include "help_viewer.h"
#include "window_support.h"
#include "winhelp.h"

#include <QAccessible>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <map>
#include <set>

using namespace korvilen;
using namespace korvilen::ui;

namespace {

QAccessibleInterface* Iface(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

QWidget* Child(const QWidget& parent, const QString& name) {
    return parent.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

// The names of the labels that label a widget (its labelled-by relation).
QStringList LabelledBy(QAccessibleInterface* iface) {
    QStringList names;
    for (const auto& [other, relation] : iface->relations(QAccessible::Label))
        names << other->text(QAccessible::Name);
    return names;
}

// All that a screen reader says of a widget, but its role.
QString Reading(QAccessibleInterface* iface) {
    return iface->text(QAccessible::Name) + u'|' + iface->text(QAccessible::Description) + u'|' +
           LabelledBy(iface).join(u'/');
}

QStringList TreeOrder(TMainForm& f) {
    QAccessibleInterface* form = Iface(&f);
    QStringList names;
    for (int i = 0; i < form->childCount(); ++i)
        names << (form->child(i)->object() ? form->child(i)->object()->objectName() : QStringLiteral("<summary>"));
    return names;
}

void Calculate(TMainForm& f, const test::Selection& s) {
    test::Select(f, s);
    f.findChild<QPushButton*>("Button2")->click();
}

QString ActionText(const QAction* a) { return a->text().remove(u'&').section(u'\t', 0, 0); }

// Answers the next modal box with its first button, noting what it showed.
class ModalWatch : public QObject {
public:
    ModalWatch() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            title = box->windowTitle();
            text = box->text();
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            timer_.stop();
            box->buttons().front()->click();
        });
        timer_.start(10);
    }
    QString title, text;
    QStringList buttons;

private:
    QTimer timer_;
};

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Application::SetTitle(QStringLiteral("Корвилен"));
        QVERIFY2(InstallQtTranslation(), "qtbase_ru.qm is missing (Debian: qt6-translations-l10n)");
    }
    void cleanup() { WinHelp(nullptr, QStringLiteral("TAVOLKIN.HLP"), HELP_QUIT, 0); }

    void picturesAreNamedByWhatTheyShow_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("name");
        QTest::newRow("stem 4") << "GAN_04" << "иероглиф 丁 (дин)";
        QTest::newRow("stem 10") << "GAN_10" << "иероглиф 癸 (гуй)";
        QTest::newRow("branch 1") << "ZHI_01" << "иероглиф 子 (цзы)";
        QTest::newRow("branch 6") << "ZHI_06" << "иероглиф 巳 (сы)";
        QTest::newRow("trigram Xun") << "T_XUN" << "триграмма ☴ Сюнь (Ветер)";
        QTest::newRow("trigram Kan") << "T_KAN" << "триграмма ☵ Кань (Вода)";
        QTest::newRow("directions of Gua 4")
            << "GUA_4"
            << "Благоприятные направления: 1 — север, 2 — юг, 3 — восток, 4 — юго-восток. "
               "Неблагоприятные направления: 1 — северо-восток, 2 — юго-запад, 3 — запад, 4 — северо-запад.";
        QTest::newRow("not a chart picture") << "ABOUT" << "";
    }
    void picturesAreNamedByWhatTheyShow() {
        QFETCH(QString, picture);
        QFETCH(QString, name);
        QCOMPARE(PictureName(picture.toStdString()), name);
    }

    // The favourable directions of each Gua in the order of the Eight
    // Mansions (best first), and every one of the eight directions named once.
    void directionsOfEveryGua_data() {
        QTest::addColumn<int>("gua");
        QTest::addColumn<QStringList>("favourable");
        QTest::newRow("1") << 1 << QStringList{"юго-восток", "восток", "юг", "север"};
        QTest::newRow("2") << 2 << QStringList{"северо-восток", "запад", "северо-запад", "юго-запад"};
        QTest::newRow("3") << 3 << QStringList{"юг", "север", "юго-восток", "восток"};
        QTest::newRow("4") << 4 << QStringList{"север", "юг", "восток", "юго-восток"};
        QTest::newRow("6") << 6 << QStringList{"запад", "северо-восток", "юго-запад", "северо-запад"};
        QTest::newRow("7") << 7 << QStringList{"северо-запад", "юго-запад", "северо-восток", "запад"};
        QTest::newRow("8") << 8 << QStringList{"юго-запад", "северо-запад", "запад", "северо-восток"};
        QTest::newRow("9") << 9 << QStringList{"восток", "юго-восток", "север", "юг"};
    }
    void directionsOfEveryGua() {
        QFETCH(int, gua);
        QFETCH(QStringList, favourable);
        const QString text = DirectionsText(gua);
        const QString good = text.section(QStringLiteral(". "), 0, 0);
        QCOMPARE(good, QStringLiteral("Благоприятные направления: 1 — %1, 2 — %2, 3 — %3, 4 — %4")
                           .arg(favourable[0], favourable[1], favourable[2], favourable[3]));
        std::multiset<QString> named;
        static const QRegularExpression word(QStringLiteral("\\d — ([а-я-]+)"));
        for (auto m = word.globalMatch(text); m.hasNext();) named.insert(m.next().captured(1));
        QCOMPARE(named, (std::multiset<QString>{"север", "юг", "восток", "запад", "северо-восток",
                                               "северо-запад", "юго-восток", "юго-запад"}));
        QVERIFY(DirectionsText(5).isEmpty());
    }

    // A stem or branch label is spoken as its name, number, polarity and
    // element, not as its letters.
    void labelsAreSpokenInWords_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("stem 1") << "Цзя (1) - ЯД" << "Цзя, 1, ян-Дерево";
        QTest::newRow("stem 7") << "Гэн (7) - ЯМ" << "Гэн, 7, ян-Металл";
        QTest::newRow("stem 10") << "Гуй (10) - ИВ" << "Гуй, 10, инь-Вода";
        QTest::newRow("branch 2") << "Чоу (2) - ИЗ" << "Чоу, 2, инь-Земля";
        QTest::newRow("branch 7, named as stem 5") << "У (7) - ЯО" << "У, 7, ян-Огонь";
        QTest::newRow("stem 5") << "У (5) - ЯЗ" << "У, 5, ян-Земля";
        QTest::newRow("branch 12") << "Хай (12) - ИВ" << "Хай, 12, инь-Вода";
        QTest::newRow("no label") << "ЗЕМЛЯ" << "";
        QTest::newRow("a label's number changed") << "Гэн (8) - ЯМ" << "";
    }
    void labelsAreSpokenInWords() {
        QFETCH(QString, label);
        QFETCH(QString, spoken);
        QCOMPARE(SpokenLabel(label.toStdString()), spoken);
    }

    void spacedCaptionsReadAsWords_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("word");
        QTest::newRow("letter-spaced") << "В о з р а с т" << "Возраст";
        QTest::newRow("padded heading") << " ЧАС: " << " ЧАС: ";
        QTest::newRow("two words") << "Небесный ствол:" << "Небесный ствол:";
        QTest::newRow("one letter") << "М" << "М";
        QTest::newRow("two spaces between") << "В  о" << "В  о";
    }
    void spacedCaptionsReadAsWords() {
        QFETCH(QString, caption);
        QFETCH(QString, word);
        QCOMPARE(PlainWord(caption), word);
    }

    // After a chart whose hour and month branches are both "Сы (6) - ИО" and
    // whose fourth luck stem equals the hour stem, no two showing widgets
    // read alike, every written result says what it is, and the direction
    // picture names the chart's directions.
    void everyResultReadsDifferently() {
        TMainForm f;
        Application::SetMainWindow(&f);
        f.show();
        Calculate(f, {15, 5, 1980, 6, 2});
        QCOMPARE(f.findChild<QLabel*>("Label_HourZhi")->text(), f.findChild<QLabel*>("Label_Mzhi")->text());
        QCOMPARE(f.findChild<QLabel*>("Label_HourGan")->text(), f.findChild<QLabel*>("Label_Tgan4")->text());

        std::map<QString, QString> readers;  // reading -> widget
        QAccessibleInterface* form = Iface(&f);
        for (int i = 0; i < form->childCount(); ++i) {
            QAccessibleInterface* child = form->child(i);
            if (child->state().invisible) continue;
            const QString name = child->object() ? child->object()->objectName() : QStringLiteral("<summary>");
            const auto [at, fresh] = readers.emplace(Reading(child), name);
            QVERIFY2(fresh, qPrintable(name + " reads as " + at->second + ": " + at->first));
        }
        for (std::size_t i = 0; i < WrittenWidgetCount; ++i) {
            QAccessibleInterface* iface = Iface(f.Widget(static_cast<WidgetId>(i)));
            QVERIFY2(!iface->text(QAccessible::Description).isEmpty(), qPrintable(f.Widget(WidgetId(i))->objectName()));
        }
        QCOMPARE(Iface(f.Widget(WidgetId::Label_Tgan1))->text(QAccessible::Description),
                 QStringLiteral("Столп удачи 1 — небесный ствол"));
        QCOMPARE(Iface(f.Widget(WidgetId::Image_Hgan))->text(QAccessible::Name), QStringLiteral("иероглиф 丁 (дин)"));
        QVERIFY(Iface(f.Widget(WidgetId::Image1))
                    ->text(QAccessible::Name)
                    .startsWith(QStringLiteral("Благоприятные направления: 1 — север, 2 — юг, 3 — восток, 4 — юго-восток.")));
        QCOMPARE(Iface(f.Widget(WidgetId::Image_Bagua))->text(QAccessible::Name),
                 QStringLiteral("триграмма ☴ Сюнь (Ветер)"));
        QCOMPARE(Iface(f.findChild<QLabel*>("Label11"))->text(QAccessible::Name), QStringLiteral("Возраст"));
        // The labels of stems and branches in words, in the pillar table and the luck pillars alike.
        QCOMPARE(Iface(f.Widget(WidgetId::Label_YSolarGan))->text(QAccessible::Name), QStringLiteral("Гэн, 7, ян-Металл"));
        QCOMPARE(Iface(f.Widget(WidgetId::Label_DayZhi))->text(QAccessible::Name), QStringLiteral("Цзы, 1, ян-Вода"));
        QCOMPARE(Iface(f.Widget(WidgetId::Label_Tzhi6))->text(QAccessible::Name), QStringLiteral("Хай, 12, инь-Вода"));
        QCOMPARE(Iface(f.Widget(WidgetId::Label_Element))->text(QAccessible::Name), QStringLiteral("ЗЕМЛЯ"));
        // The next chart renames them.
        Calculate(f, {1, 1, 1924, 1, 1});
        QCOMPARE(Iface(f.Widget(WidgetId::Label_YSolarGan))->text(QAccessible::Name), QStringLiteral("Гуй, 10, инь-Вода"));
    }

    // The tree reads the window as the eye does: the input row first, each
    // caption before what it names, the luck pillars last; the bevels, which
    // only draw lines, are left out; the keyboard order is the form's.
    void treeFollowsTheScreen() {
        TMainForm f;
        const QStringList order = TreeOrder(f);
        QStringList expected;
        for (QWidget* w : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->objectName().startsWith(QStringLiteral("Bevel"))) expected << w->objectName();
        QCOMPARE(QSet<QString>(order.begin(), order.end()), QSet<QString>(expected.begin(), expected.end()));
        QCOMPARE(order.size(), expected.size());

        const auto rects = test::FormGeometry(QStringLiteral(KORVILEN_MAIN_UI));
        for (int i = 0; i < 9; ++i) QVERIFY2(rects.at(order[i]).bottom() < 42, qPrintable(order[i]));
        for (qsizetype i = order.size() - 19; i < order.size(); ++i)
            QVERIFY2(rects.at(order[i]).top() >= 336, qPrintable(order[i]));
        auto before = [&](const char* a, const char* b) {
            return order.indexOf(QLatin1String(a)) < order.indexOf(QLatin1String(b));
        };
        for (const auto& [caption, result] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"Label4", "Label_YLunarAnimal"}, {"StaticText3", "Label_HourGan"},
                 {"StaticText9", "Label_HourGan"}, {"StaticText10", "Label_HourZhi"}, {"Label_HourGan", "Image_Hgan"},
                 {"StaticText8", "Label_YSolarGan"}, {"Label9", "Label_Gua"}, {"Label6", "Image1"},
                 {"Label10", "Label_Element"}, {"Label11", "Label_Age1"}, {"Label_Age6", "Label_Tgan1"}})
            QVERIFY2(before(caption, result), caption);
    }

    // The lists' names come from their captions (Qt names a list by its
    // current entry); the three date lists say which part of the date they are.
    void listsAreLabelled_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("description");
        QTest::newRow("day") << "ComboBox1" << QStringList{"Дата рождения:"} << "день";
        QTest::newRow("month") << "ComboBox2" << QStringList{} << "месяц";
        QTest::newRow("year") << "ComboBox3" << QStringList{} << "год";
        QTest::newRow("hour") << "ComboBox4" << QStringList{"Время рождения:"} << "";
        QTest::newRow("sex") << "ComboBox5" << QStringList{"Пол:"} << "";
    }
    void listsAreLabelled() {
        QFETCH(QString, list);
        QFETCH(QStringList, labels);
        QFETCH(QString, description);
        TMainForm f;
        QAccessibleInterface* iface = Iface(Child(f, list));
        QCOMPARE(LabelledBy(iface), labels);
        QCOMPARE(iface->text(QAccessible::Description), description);
    }

    // A new summary for every calculation, read from what the window shows;
    // it has the screen reader's focus while the keyboard focus stays on the
    // button. A calculation that fails announces nothing.
    void calculationIsAnnounced() {
        TMainForm f;
        Application::SetMainWindow(&f);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto* calculate = f.findChild<QPushButton*>("Button2");
        calculate->setFocus();
        QAccessibleInterface* form = Iface(&f);
        const int widgets = form->childCount();

        Calculate(f, {15, 5, 1980, 6, 2});
        QCOMPARE(form->childCount(), widgets + 1);
        QAccessibleInterface* first = form->child(widgets);
        QCOMPARE(first->text(QAccessible::Name),
                 QStringLiteral("Расчет готов. Год: Гэн, 7, ян-Металл и Шэнь, 9, ян-Металл; "
                                "месяц: Синь, 8, инь-Металл и Сы, 6, инь-Огонь; "
                                "день: У, 5, ян-Земля и Цзы, 1, ян-Вода; час: Дин, 4, инь-Огонь и Сы, 6, инь-Огонь. "
                                "Стихия личности: ЗЕМЛЯ в стадии ослабления."));
        QCOMPARE(first->role(), QAccessible::StaticText);
        QVERIFY(first->state().focused && first->state().readOnly);
        QCOMPARE(first->parent(), form);
        QCOMPARE(form->indexOfChild(first), widgets);
        QCOMPARE(QApplication::focusWidget(), calculate);
        const QAccessible::Id firstId = QAccessible::uniqueId(first);

        Calculate(f, {1, 1, 1924, 1, 1});
        QCOMPARE(form->childCount(), widgets + 1);
        QAccessibleInterface* second = form->child(widgets);
        QVERIFY(QAccessible::uniqueId(second) != firstId);
        QVERIFY(second->text(QAccessible::Name).contains(QStringLiteral("Год: Гуй, 10, инь-Вода и Хай, 12, инь-Вода")));

        const QString before = second->text(QAccessible::Name);
        ModalWatch watch;
        Calculate(f, {31, 4, 1990, 5, 2});
        QCOMPARE(watch.title, QStringLiteral("Корвилен"));
        QCOMPARE(form->child(widgets)->text(QAccessible::Name), before);
        QCOMPARE(QAccessible::uniqueId(form->child(widgets)), QAccessible::uniqueId(second));

        // Once the keyboard focus moves on, the summary no longer claims it.
        QTest::keyClick(calculate, Qt::Key_Tab);
        QVERIFY(!form->child(widgets)->state().focused);
    }

    // Return (and the keypad's Enter) in any of the five lists calculates the
    // chart of the lists, as "Произвести расчет" does, and the focus stays in
    // the list.
    void returnInAListCalculates_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        for (const char* list : {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5"})
            QTest::newRow(list) << QString::fromLatin1(list) << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << QStringLiteral("ComboBox3") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void returnInAListCalculates() {
        QFETCH(QString, list);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TMainForm f;
        Application::SetMainWindow(&f);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        test::Select(f, {15, 5, 1980, 6, 2});
        auto* focused = f.findChild<QComboBox*>(list);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(f.ChartOnScreen().has_value());
        QCOMPARE(*f.ChartOnScreen(), (ChartInput{15, 5, 1980, 6, 2}));
        QCOMPARE(static_cast<VclLabel*>(f.Widget(WidgetId::Label_YLunarAnimal))->text(),
                 test::Q(test::Expected({15, 5, 1980, 6, 2}).Text(WidgetId::Label_YLunarAnimal)));
        QCOMPARE(QApplication::focusWidget(), focused);
    }

    // In an open list Return only picks the entry; Ctrl+Return in a closed
    // list does nothing either.
    void returnInAnOpenListPicksTheEntryOnly() {
        TMainForm f;
        Application::SetMainWindow(&f);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto* list = f.findChild<QComboBox*>("ComboBox2");
        list->setFocus();
        list->showPopup();
        QTRY_VERIFY(list->view()->isVisible());
        QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Return);
        QTRY_VERIFY(!list->view()->isVisible());
        QCOMPARE(list->currentIndex(), 1);
        QTest::keyClick(list, Qt::Key_Return, Qt::ControlModifier);
        QTest::qWait(200);  // longer than a button's animated click
        QVERIFY(!f.ChartOnScreen());
        QVERIFY(!f.Widget(WidgetId::Label_YLunarAnimal)->isVisible());
    }

    // Return (and the keypad's Enter) on a focused button presses it. F1
    // opens the help.
    void keysOfTheMainWindow() {
        TMainForm f;
        Application::SetMainWindow(&f);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QWidget* lunar = f.Widget(WidgetId::Label_YLunarAnimal);

        auto* calculate = f.findChild<QPushButton*>("Button2");
        calculate->setFocus();
        QTest::keyClick(calculate, Qt::Key_Return);
        QTRY_VERIFY(lunar->isVisible());

        f.FormCreate();
        QTest::keyClick(calculate, Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_VERIFY(lunar->isVisible());

        const auto windows = QApplication::topLevelWidgets().size();
        QTest::keyClick(calculate, Qt::Key_F1);
        QCOMPARE(QApplication::topLevelWidgets().size(), windows + 1);
        WinHelp(nullptr, QStringLiteral("TAVOLKIN.HLP"), HELP_QUIT, 0);

        QSignalSpy closed(&f, &TMainForm::Closed);
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto* exit = f.findChild<QPushButton*>("Button1");
        exit->setFocus();
        QTest::keyClick(exit, Qt::Key_Return);
        QTRY_COMPARE(closed.count(), 1);
    }

    // The element buttons are told apart; the element window closes with
    // Escape, and its text can be read line by line from the keyboard.
    void elementWindowByKeyboard() {
        TMainForm f;
        std::set<QString> names;
        for (const ElementDescription& d : ElementDescriptions)
            names.insert(Iface(f.Widget(ElementButton(d.element)))->text(QAccessible::Name));
        QCOMPARE(names, (std::set<QString>{"Описание стихии: Дерево", "Описание стихии: Огонь", "Описание стихии: Земля",
                                           "Описание стихии: Металл", "Описание стихии: Вода"}));

        TElement w;
        w.ShowElement(Element::Earth);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* memo = w.findChild<QPlainTextEdit*>("Memo1");
        auto* close = w.findChild<QPushButton*>("Button1");
        QCOMPARE(QApplication::focusWidget(), close);
        QCOMPARE(Iface(memo)->text(QAccessible::Name), QStringLiteral("Описание стихии: Земля"));

        QTest::keyClick(close, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), memo);
        QCOMPARE(memo->textCursor().position(), 0);
        const QString description = memo->toPlainText();
        QTest::keyClick(memo, Qt::Key_Down);
        QVERIFY(memo->textCursor().position() > 0);
        QTest::keyClick(memo, Qt::Key_End, Qt::ShiftModifier);
        QVERIFY(!memo->textCursor().selectedText().isEmpty());
        QTest::keyClick(memo, Qt::Key_X);
        QCOMPARE(memo->toPlainText(), description);
        QTest::keyClick(memo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), close);

        QTest::keyClick(close, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // In the help viewer Escape first leaves the find field, then closes the
    // viewer; a search that finds nothing keeps the reader's place.
    void helpViewerByKeyboard() {
        HelpViewer v;
        QVERIFY(v.ShowContents(QCoreApplication::applicationDirPath() + QStringLiteral("/TAVOLKIN.HLP")));
        v.resize(400, 200);
        v.show();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        QTextBrowser* text = v.Browser();
        auto* find = v.findChild<QLineEdit*>("FindEdit");

        QVERIFY(v.FindNext(QStringLiteral("Гуа")));
        QVERIFY(v.FindNext(QStringLiteral("Гуа")));
        const int place = text->textCursor().position();
        const int scrolled = text->verticalScrollBar()->value();
        QVERIFY(place > 0 && scrolled > 0);
        find->setFocus();
        find->setText(QStringLiteral("шмяксдоступ"));
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(text->textCursor().position(), place);
        QCOMPARE(text->verticalScrollBar()->value(), scrolled);

        QTest::keyClick(find, Qt::Key_Escape);
        QVERIFY(v.isVisible());
        QCOMPARE(QApplication::focusWidget(), text);
        QTest::keyClick(text, Qt::Key_Escape);
        QVERIFY(!v.isVisible());
    }

    // Qt's own menus speak Russian; the error box stays as it was: the
    // caption, the text with its full stop and one button "OK".
    void qtTextsInRussian() {
        HelpViewer v;
        std::unique_ptr<QMenu> fieldMenu(v.findChild<QLineEdit*>("FindEdit")->createStandardContextMenu());
        std::unique_ptr<QMenu> textMenu(v.Browser()->createStandardContextMenu());
        QStringList field, text;
        for (const QAction* a : fieldMenu->actions()) field << ActionText(a);
        for (const QAction* a : textMenu->actions()) text << ActionText(a);
        QVERIFY2(field.contains(QStringLiteral("Копировать")) && field.contains(QStringLiteral("Выделить всё")),
                 qPrintable(field.join(u',')));
        QVERIFY2(text.contains(QStringLiteral("Выделить всё")), qPrintable(text.join(u',')));
        QVERIFY(!field.contains(QStringLiteral("Copy")));

        TMainForm f;
        Application::SetMainWindow(&f);
        ModalWatch watch;
        Application::ShowException(std::runtime_error("Invalid argument to date encode"));
        QCOMPARE(watch.title, QStringLiteral("Корвилен"));
        QCOMPARE(watch.text, QStringLiteral("Invalid argument to date encode."));
        QCOMPARE(watch.buttons, QStringList{QStringLiteral("OK")});
    }

    // Every entry of every list fits the room the list's style leaves for
    // its text, in the list's laid-out size, and the arrow keeps its own room.
    void listEntriesShowWhole() {
        TMainForm f;
        f.show();
        const auto rects = test::FormGeometry(QStringLiteral(KORVILEN_MAIN_UI));
        for (auto* list : f.findChildren<QComboBox*>()) {
            QCOMPARE(list->geometry(), rects.at(list->objectName()));
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.editable = false;
            option.frame = true;
            const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
            const QRect arrow = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, list);
            QVERIFY(list->rect().contains(field) && list->rect().contains(arrow));
            QVERIFY(!field.intersects(arrow) && arrow.width() >= 12);
            const QFontMetrics fm(list->font());
            for (int i = 0; i < list->count(); ++i) {
                // The label is drawn one pixel inside the field on each side.
                const QString entry = list->itemText(i);
                QVERIFY2(fm.horizontalAdvance(entry) <= field.width() - 2,
                         qPrintable(QStringLiteral("%1 \"%2\": %3 > %4").arg(list->objectName(), entry)
                                        .arg(fm.horizontalAdvance(entry)).arg(field.width() - 2)));
            }
        }
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
