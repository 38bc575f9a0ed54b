// What the window tests share: the core's writes for a selection, the pictures
// of the library beside the program, everything a user can see of a window,
// and an answer to the next message box, dialog or context menu.
#pragma once

#include "recording_view.h"
#include "resource_library.h"
#include "vcl_widgets.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <string>

namespace korvilen::test {

inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The lists' values as the window shows them: 1-based, sex 1 "М" or 2 "Ж".
struct Selection {
    int day, month, year, hour, sex;
};

// Sets the main window's five lists to a selection.
inline void Select(QWidget& mainForm, const Selection& s) {
    const char* names[] = {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5"};
    const int positions[] = {s.day - 1, s.month - 1, s.year - 1924, s.hour - 1, s.sex - 1};
    for (int i = 0; i < 5; ++i)
        mainForm.findChild<QComboBox*>(names[i])->setCurrentIndex(positions[i]);
}

// The core's writes for a selection; a picture named `failOn` stops them there.
inline RecordingView Expected(const Selection& s, const std::string& failOn = {}) {
    RecordingView r;
    r.failOn = failOn;
    ChartState state;
    SetInputs(state, static_cast<unsigned>(s.day), static_cast<unsigned>(s.month), static_cast<unsigned>(s.year),
              static_cast<unsigned>(s.hour), s.sex);
    LookupYears(state);
    try {
        RunDisplaySteps(state, r);
    } catch (const std::runtime_error&) {
    }
    return r;
}

// The pixels of a picture as the library beside the program serves it.
inline const QImage& LibraryPicture(const std::string& name) {
    static std::map<std::string, QImage> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        const resources::LibraryRef library(QString::fromLatin1(resources::LibraryFileName));
        it = cache.emplace(name, resources::LoadBitmap(library.get(), name)).first;
    }
    return it->second;
}

inline QString AccessibleName(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// All that a user can see of one widget of a window.
struct WidgetLook {
    bool visible;
    QRect geometry;
    QString text;
    QColor colour;
    QImage picture;
    QString accessibleName;
    bool operator==(const WidgetLook&) const = default;
};
using WindowLook = std::map<QString, WidgetLook>;

inline WindowLook LookOf(const QWidget& window) {
    WindowLook look;
    for (QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        WidgetLook l{w->isVisibleTo(&window), w->geometry(), {}, {}, {}, AccessibleName(w)};
        if (auto* label = qobject_cast<ui::VclLabel*>(w)) {
            l.text = label->text();
            l.colour = label->fontColour();
        }
        if (auto* image = qobject_cast<ui::VclImage*>(w))
            l.picture = image->picture();
        if (auto* list = qobject_cast<QComboBox*>(w))
            l.text = list->currentText();
        look.emplace(w->objectName(), l);
    }
    return look;
}

// Answers the next message box: records what it said and presses its button.
class MessageBoxWatch : public QObject {
public:
    MessageBoxWatch() {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, &MessageBoxWatch::Poll);
        timer_.start();
    }
    bool seen = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttonCount = 0;
    QString buttonText;
    bool modal = false;

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttonCount = box->buttons().size();
        buttonText = box->buttons().isEmpty() ? QString() : box->buttons().front()->text();
        modal = box->isModal();
        timer_.stop();
        box->buttons().front()->click();
    }
    QTimer timer_;
};

// Answers the next modal dialog of type D: notes it, then does `answer` to it.
template <class D>
class DialogAnswer : public QObject {
public:
    explicit DialogAnswer(std::function<void(D&)> answer) : answer_(std::move(answer)) {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            timer_.stop();
            seen = true;
            answer_(*dialog);
        });
        timer_.start();
    }
    bool seen = false;

private:
    std::function<void(D&)> answer_;
    QTimer timer_;
};

// The menu that the window pops up, read and closed again.
struct MenuSeen {
    QStringList texts, shortcuts, accessibleNames;
    QList<bool> enabled;
};

class MenuWatch : public QObject {
public:
    // `choose`: the entries to go down by from the keyboard before Return;
    // none closes the menu.
    explicit MenuWatch(int choose = 0) {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this, choose] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            timer_.stop();
            seen = true;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
            for (int i = 0; i < menu->actions().size(); ++i) {
                const QAction* a = menu->actions()[i];
                menu_.texts << a->text();
                menu_.shortcuts << a->shortcut().toString(QKeySequence::PortableText);
                menu_.enabled << a->isEnabled();
                menu_.accessibleNames << (iface && iface->child(i) ? iface->child(i)->text(QAccessible::Name) : QString());
            }
            if (choose == 0) {
                menu->close();
                return;
            }
            for (int i = 0; i < choose; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        timer_.start();
    }
    bool seen = false;
    const MenuSeen& Menu() const { return menu_; }

private:
    MenuSeen menu_;
    QTimer timer_;
};

}  // namespace korvilen::test
