#include "accessible_chart.h"

#include "Unit_Element.h"
#include "Unit_Main.h"
#include "calculation/calculation.h"
#include "vcl_widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <array>

namespace korvilen::ui {
namespace {

// One widget of the main window as a screen reader meets it.
struct ReadingRow {
    std::string_view widget;       // object name in Unit_Main.ui
    std::string_view description;  // what the widget shows; empty for captions and controls
    std::string_view caption = {}; // the label that names it (its buddy), if any
};

// Every widget of the main window but the bevels (which only draw lines),
// in reading order: the input row, the year lines, the pillar table row by
// row, the Gua area, the element area, the buttons, the luck pillar table.
// The keyboard (Tab) order is the form's and stays as it is.
constexpr auto ReadingOrder = std::to_array<ReadingRow>({
    {"Label1", ""},
    {"ComboBox1", "день", "Label1"},
    {"ComboBox2", "месяц"},
    {"ComboBox3", "год"},
    {"Label2", ""},
    {"ComboBox4", "", "Label2"},
    {"Label3", ""},
    {"ComboBox5", "", "Label3"},
    {"Button2", ""},

    {"Label4", ""},
    {"Label_YLunarAnimal", "Год по лунному календарю", "Label4"},
    {"Label5", ""},
    {"Label_YSolarAnimal", "Год по солнечному календарю", "Label5"},

    {"StaticText3", ""},
    {"StaticText4", ""},
    {"StaticText11", ""},
    {"StaticText8", ""},
    {"StaticText9", ""},
    {"Label_HourGan", "Час — небесный ствол"},
    {"Image_Hgan", "Час — небесный ствол"},
    {"Label_DayGan", "День — небесный ствол"},
    {"Image_Dgan", "День — небесный ствол"},
    {"Label_Mgan", "Месяц — небесный ствол"},
    {"Image_Mgan", "Месяц — небесный ствол"},
    {"Label_YSolarGan", "Год — небесный ствол"},
    {"Image_YSolarGan", "Год — небесный ствол"},
    {"StaticText10", ""},
    {"Label_HourZhi", "Час — земная ветвь"},
    {"Image_Hzhi", "Час — земная ветвь"},
    {"Label_DayZhi", "День — земная ветвь"},
    {"Image_Dzhi", "День — земная ветвь"},
    {"Label_Mzhi", "Месяц — земная ветвь"},
    {"Image_Mzhi", "Месяц — земная ветвь"},
    {"Label_YSolarZhi", "Год — земная ветвь"},
    {"Image_YSolarZhi", "Год — земная ветвь"},

    {"Label9", ""},
    {"Label_Gua", "Число Гуа", "Label9"},
    {"Label8", ""},
    {"Image_Bagua", "Знак триграммы"},
    {"Label_Bagua", "Триграмма", "Label8"},
    {"Label6", ""},
    {"Label7", ""},
    {"Image1", "Благоприятные и неблагоприятные направления"},

    {"Label10", ""},
    {"Label_Element", "Стихия личности", "Label10"},
    {"Label_Elstad", "Стадия стихии личности"},
    {"Label_YinFr", "Доля знаков инь"},
    {"Label_YangFr", "Доля знаков ян"},
    {"Label_MetalFr", "Доля знаков стихии Металл"},
    {"Label_WaterFr", "Доля знаков стихии Вода"},
    {"Label_EarthFr", "Доля знаков стихии Земля"},
    {"Label_FireFr", "Доля знаков стихии Огонь"},
    {"Label_WoodFr", "Доля знаков стихии Дерево"},
    {"Label_E1", "Отношение к стихии личности"},
    {"Label_E2", "Отношение к стихии личности"},
    {"Label_E3", "Отношение к стихии личности"},
    {"Label_E4", "Отношение к стихии личности"},
    {"Label_E5", "Отношение к стихии личности"},

    {"Button_Fire", ""},
    {"Button_Earth", ""},
    {"Button_Metal", ""},
    {"Button_Water", ""},
    {"Button_Wood", ""},
    {"Button4", ""},
    {"Button3", ""},
    {"Button1", ""},

    {"Label11", ""},
    {"Label_Age1", "Столп удачи 1 — возраст"},
    {"Label_Age2", "Столп удачи 2 — возраст"},
    {"Label_Age3", "Столп удачи 3 — возраст"},
    {"Label_Age4", "Столп удачи 4 — возраст"},
    {"Label_Age5", "Столп удачи 5 — возраст"},
    {"Label_Age6", "Столп удачи 6 — возраст"},
    {"Label_Tgan1", "Столп удачи 1 — небесный ствол"},
    {"Label_Tgan2", "Столп удачи 2 — небесный ствол"},
    {"Label_Tgan3", "Столп удачи 3 — небесный ствол"},
    {"Label_Tgan4", "Столп удачи 4 — небесный ствол"},
    {"Label_Tgan5", "Столп удачи 5 — небесный ствол"},
    {"Label_Tgan6", "Столп удачи 6 — небесный ствол"},
    {"Label_Tzhi1", "Столп удачи 1 — земная ветвь"},
    {"Label_Tzhi2", "Столп удачи 2 — земная ветвь"},
    {"Label_Tzhi3", "Столп удачи 3 — земная ветвь"},
    {"Label_Tzhi4", "Столп удачи 4 — земная ветвь"},
    {"Label_Tzhi5", "Столп удачи 5 — земная ветвь"},
    {"Label_Tzhi6", "Столп удачи 6 — земная ветвь"},
});

QString ToQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The name part of a stem or branch label: "Дин" of "Дин (4) - ИО".
QString LabelName(std::string_view label) {
    const QString text = ToQString(label);
    return text.left(text.indexOf(QLatin1String(" (")));
}

// How a stem or branch is read beside its character: its name, lower-cased.
QString Reading(std::string_view label) { return LabelName(label).toLower(); }

QString CharacterName(std::string_view glyph, std::string_view label) {
    return QStringLiteral("иероглиф %1 (%2)").arg(ToQString(glyph), Reading(label));
}

// "Гэн, 7, ян-Металл": the name part of the label, the number, the polarity and the element.
QString Spoken(std::string_view label, int number, Element element) {
    return QStringLiteral("%1, %2, %3-%4")
        .arg(LabelName(label)).arg(number)
        .arg(PolarityOf(number) == Polarity::Yang ? QStringLiteral("ян") : QStringLiteral("инь"),
             ToQString(Describe(element).word));
}

// What a screen reader says for a label: its spoken form where it has one.
QString SpokenText(const QLabel& label) {
    return label.accessibleName().isEmpty() ? label.text() : label.accessibleName();
}

// The summary of the last calculation, a read-only line in the window's
// tree that no widget stands behind. It reports the focus while the keyboard
// focus is still where it was when the summary was made.
class SummaryInterface final : public QAccessibleInterface {
public:
    SummaryInterface(TMainForm& form, QString text)
        : form_(&form), focus_(QApplication::focusWidget()), text_(std::move(text)) {}

    bool isValid() const override { return !form_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return form_ ? form_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return form_ ? QAccessible::queryAccessibleInterface(form_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        return form_ ? QRect(form_->mapToGlobal(QPoint(0, 0)), form_->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.focusable = true;
        s.focused = focus_ && QApplication::focusWidget() == focus_;
        s.invisible = !form_ || !form_->isVisible();
        return s;
    }

private:
    QPointer<TMainForm> form_;
    QPointer<QWidget> focus_;
    QString text_;
};

// Holds the summary of the last calculation for the life of the window.
class SummaryHolder final : public QObject {
public:
    explicit SummaryHolder(TMainForm& form) : QObject(&form) { setObjectName(Name()); }
    static QString Name() { return QStringLiteral("ChartSummaryHolder"); }
    static SummaryHolder* Of(const QObject& form) {
        return dynamic_cast<SummaryHolder*>(form.findChild<QObject*>(Name(), Qt::FindDirectChildrenOnly));
    }
    ~SummaryHolder() override {
        if (id_) QAccessible::deleteAccessibleInterface(id_);
    }

    QAccessibleInterface* Summary() const { return id_ ? QAccessible::accessibleInterface(id_) : nullptr; }

    // A new summary for every calculation: a screen reader speaks an object
    // that takes its focus, not one that already has it.
    void Replace(QAccessibleInterface* summary) {
        if (QAccessibleInterface* old = Summary()) {
            QAccessibleEvent gone(old, QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&gone);
            QAccessible::deleteAccessibleInterface(id_);
        }
        id_ = QAccessible::registerAccessibleInterface(summary);
        QAccessibleEvent created(summary, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&created);
        QAccessibleEvent focus(summary, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }

private:
    QAccessible::Id id_ = 0;
};

// The main window's node in the tree: its widgets in reading order (the
// bevels left out), then the summary of the last calculation.
class MainFormInterface final : public QAccessibleWidget {
public:
    explicit MainFormInterface(QWidget* form) : QAccessibleWidget(form, QAccessible::Window) {}

    // Inside a scroll area on a small screen the form is a pane of that window.
    QAccessible::Role role() const override {
        return widget()->isWindow() ? QAccessible::Window : QAccessible::Pane;
    }
    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> children = Children();
        return index >= 0 && index < children.size() ? children[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return static_cast<int>(Children().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    QList<QAccessibleInterface*> Children() const {
        const QObjectList& objects = widget()->children();
        if (objects.size() != seen_) {
            seen_ = objects.size();
            QList<QWidget*> rest;
            for (QObject* o : objects) {
                auto* w = qobject_cast<QWidget*>(o);
                if (w && !w->isWindow() && !qobject_cast<VclBevel*>(w) && !qobject_cast<QMenu*>(w))
                    rest.push_back(w);
            }
            order_.clear();
            for (const ReadingRow& row : ReadingOrder) {
                const auto at = std::ranges::find_if(rest, [&](QWidget* w) {
                    return w->objectName() == QLatin1String(row.widget.data(), qsizetype(row.widget.size()));
                });
                if (at == rest.end()) continue;
                order_.push_back(*at);
                rest.erase(at);
            }
            // Widgets the table does not know keep the form's order, after the known ones.
            for (QWidget* w : rest) order_.push_back(w);
        }
        QList<QAccessibleInterface*> children;
        for (const QPointer<QWidget>& w : order_)
            if (w)
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w.data()))
                    children.push_back(iface);
        if (const SummaryHolder* holder = SummaryHolder::Of(*widget()))
            if (QAccessibleInterface* summary = holder->Summary()) children.push_back(summary);
        return children;
    }

    mutable qsizetype seen_ = -1;
    mutable QList<QPointer<QWidget>> order_;
};

QAccessibleInterface* MainFormFactory(const QString& className, QObject* object) {
    if (object && object->isWidgetType() &&
        className == QLatin1String(TMainForm::staticMetaObject.className()))
        return new MainFormInterface(static_cast<QWidget*>(object));
    return nullptr;
}

// The four pillars as the summary names them, with the labels that show them.
struct SummaryPillar {
    std::string_view word;
    WidgetId gan, zhi;
};
constexpr std::array<SummaryPillar, 4> SummaryPillars{{
    {"Год", WidgetId::Label_YSolarGan, WidgetId::Label_YSolarZhi},
    {"месяц", WidgetId::Label_Mgan, WidgetId::Label_Mzhi},
    {"день", WidgetId::Label_DayGan, WidgetId::Label_DayZhi},
    {"час", WidgetId::Label_HourGan, WidgetId::Label_HourZhi},
}};

}  // namespace

QString DirectionsText(int gua) {
    const auto row = Gua(gua);
    if (!row) return {};
    auto numbered = [&](bool favourable) {
        QStringList parts;
        const std::array<Compass, 4> byRank = Directions(*row, favourable);
        for (std::size_t i = 0; i < byRank.size(); ++i)
            parts << QStringLiteral("%1 — %2").arg(i + 1).arg(
                         ToQString(CompassTable[static_cast<std::size_t>(byRank[i])].word));
        return parts.join(QStringLiteral(", "));
    };
    return QStringLiteral("Благоприятные направления: %1. Неблагоприятные направления: %2.")
        .arg(numbered(true), numbered(false));
}

QString PictureName(std::string_view resourceName) {
    for (const GanRow& g : GanTable)
        if (g.picture == resourceName) return CharacterName(g.glyph, g.label);
    for (const ZhiRow& z : ZhiTable)
        if (z.picture == resourceName) return CharacterName(z.glyph, z.label);
    for (const GuaRow& row : GuaTable) {
        if (row.trigramPicture == resourceName)
            return QStringLiteral("триграмма %1 %2").arg(ToQString(row.trigramGlyph), ToQString(row.trigram));
        if (row.directionPicture == resourceName) return DirectionsText(row.number);
    }
    return {};
}

QString SpokenLabel(std::string_view label) {
    for (std::size_t i = 0; i < GanTable.size(); ++i)
        if (GanTable[i].label == label) return Spoken(label, static_cast<int>(i) + 1, GanTable[i].element);
    for (std::size_t i = 0; i < ZhiTable.size(); ++i)
        if (ZhiTable[i].label == label) return Spoken(label, static_cast<int>(i) + 1, ZhiTable[i].element);
    return {};
}

QString PlainWord(const QString& caption) {
    const QString text = caption.trimmed();
    if (text.size() < 3 || text.size() % 2 == 0) return caption;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].isSpace() != (i % 2 == 1)) return caption;
    QString word;
    for (qsizetype i = 0; i < text.size(); i += 2) word += text[i];
    return word;
}

void SetUpAccessibility(TMainForm& form) {
    QAccessible::installFactory(MainFormFactory);  // a second install is ignored
    // An interface made for the form before the factory was there gives way to ours.
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&form);
        iface && !dynamic_cast<MainFormInterface*>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));

    for (const ReadingRow& row : ReadingOrder) {
        auto* w = form.findChild<QWidget*>(ToQString(row.widget), Qt::FindDirectChildrenOnly);
        if (!w) continue;
        if (!row.description.empty()) w->setAccessibleDescription(ToQString(row.description));
        if (!row.caption.empty())
            if (auto* caption = form.findChild<QLabel*>(ToQString(row.caption), Qt::FindDirectChildrenOnly))
                caption->setBuddy(w);
    }
    for (auto* label : form.findChildren<VclLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (const QString word = PlainWord(label->text()); word != label->text()) label->setAccessibleName(word);
    // The five element buttons all say "Стихия"; a screen reader tells them apart.
    for (const ElementDescription& d : ElementDescriptions)
        form.Widget(ElementButton(d.element))->setAccessibleName(DescriptionTitle(d.element));
}

QString ChartSummary(const TMainForm& form) {
    auto text = [&](WidgetId w) {
        const auto* label = qobject_cast<const QLabel*>(form.Widget(w));
        return label ? SpokenText(*label) : QString();
    };
    QStringList pillars;
    for (const SummaryPillar& p : SummaryPillars)
        pillars << QStringLiteral("%1: %2 и %3").arg(ToQString(p.word), text(p.gan), text(p.zhi));
    const auto* caption = form.findChild<const QLabel*>(QStringLiteral("Label10"));
    return QStringLiteral("Расчет готов. %1. %2 %3 %4.")
        .arg(pillars.join(QStringLiteral("; ")), caption ? caption->text() : QString(),
             text(WidgetId::Label_Element), text(WidgetId::Label_Elstad));
}

void AnnounceChart(TMainForm& form) {
    SummaryHolder* holder = SummaryHolder::Of(form);
    if (!holder) holder = new SummaryHolder(form);
    holder->Replace(new SummaryInterface(form, ChartSummary(form)));
}

}  // namespace korvilen::ui
