// The application object: the program's title, its help file, and the one
// place where an error that ends a handler is shown to the user.
#pragma once

#include <QString>
#include <QtGlobal>

#include <exception>
#include <utility>

class QWidget;

namespace korvilen::ui {

// Commands of the help viewer.
inline constexpr unsigned HELP_QUIT = 2;      // the program no longer needs the viewer
inline constexpr unsigned HELP_CONTENTS = 3;  // show the file's contents topic

class Application {
public:
    static void SetTitle(const QString& title);
    static QString Title();
    static void SetHelpFile(const QString& fileName);
    static QString HelpFile();
    // The program's main window: the owner of message boxes and of help requests.
    static void SetMainWindow(QWidget* w);
    static QWidget* MainWindow();

    // Hands the help viewer a command for the application's help file.
    static void HelpCommand(unsigned command, quintptr data);
    // Opens the application's help file at a topic (an anchor's name).
    static void HelpTopic(const QString& topic);

    // Shows the error's text, followed by a full stop, in a modal box with an
    // error icon, the title as its caption and one OK button.
    static void ShowException(const std::exception& e);
};

// Qt's own texts (context menus, standard dialog buttons) in Russian, from
// Qt's translations folder (Debian: qt6-translations-l10n). Needs the
// application object; returns whether the translation was found.
bool InstallQtTranslation();

// Qt's file dialog keeps its last folder, view and history in QtProject.conf
// in the user's configuration folder when it closes, and Qt has no switch
// against it. This program keeps no settings: every settings file of the
// user scope is looked for under /dev/null instead, where no folder or file
// can ever be made, so reading finds nothing and writing fails without a
// trace. Call it before anything makes a QSettings.
void KeepNoSettings();

// Runs one event handler; an error that ends it is shown by the error box and
// the window stays as the handler left it.
template <class Handler>
void Guarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& e) {
        Application::ShowException(e);
    }
}

}  // namespace korvilen::ui
