/*
 * Keeps the program's title, help file and main window in one record that the static Application
 * methods set and read. Help requests and the error box are owned by that main window and use that
 * help file. Also loads Qt's own Russian texts, and sends user-scope settings files to /dev/null.
 */
#include "application.h"

#include "dialog_fit.h"
#include "winhelp.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTranslator>
#include <QWidget>

namespace korvilen::ui {
namespace {

struct AppState {
    QString title;
    QString helpFile;
    // Becomes null when the window is destroyed, so MainWindow then returns null and the error box
    // opens without an owner.
    QPointer<QWidget> mainWindow;
};

AppState& State() {
    // Built on first use, so any setter may run before the others.
    static AppState s;
    return s;
}

}  // namespace

void Application::SetTitle(const QString& title) { State().title = title; }
QString Application::Title() { return State().title; }
void Application::SetHelpFile(const QString& fileName) { State().helpFile = fileName; }
QString Application::HelpFile() { return State().helpFile; }
void Application::SetMainWindow(QWidget* w) { State().mainWindow = w; }
QWidget* Application::MainWindow() { return State().mainWindow.data(); }

void Application::HelpCommand(unsigned command, quintptr data) {
    WinHelp(MainWindow(), HelpFile(), command, data);
}

void Application::HelpTopic(const QString& topic) { WinHelpTopic(MainWindow(), HelpFile(), topic); }

void Application::ShowException(const std::exception& e) {
    QMessageBox box(QMessageBox::Critical, Title(), QString::fromUtf8(e.what()) + QLatin1Char('.'),
                    QMessageBox::Ok, MainWindow());
    // "OK", whatever Qt's translation calls the button.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    // Installed before exec so that the box is fitted on its very first showing.
    KeepOnScreen(box);
    box.exec();
}

bool InstallQtTranslation() {
    // The application object owns the translator, so it must exist before this runs.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that found no file is not kept.
        delete translator;
        return false;
    }
    // The result is whether Qt accepted the loaded translation, not only whether the file was
    // found.
    return QCoreApplication::installTranslator(translator);
}

void KeepNoSettings() {
    // On Linux the native format is the INI format; both are sent away.
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

}  // namespace korvilen::ui
