/*
 * Keeps the program's title, help file name and main window in one function-local static record,
 * reached only through Application's static accessors. Help commands go to WinHelp with that
 * window and file, and exceptions appear as a critical message box titled with the program's
 * title.
 */
#include "application.h"

#include "winhelp.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace korvilen::ui {
namespace {

struct AppState {
    QString title;
    QString helpFile;
    // A QPointer turns null once the window is destroyed, so MainWindow() then returns null
    // instead of a dangling pointer.
    QPointer<QWidget> mainWindow;
};

AppState& State() {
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

void Application::ShowException(const std::exception& e) {
    // The exception's text gets a closing full stop, so it should be written without one.
    QMessageBox box(QMessageBox::Critical, Title(), QString::fromUtf8(e.what()) + QLatin1Char('.'),
                    QMessageBox::Ok, MainWindow());
    box.exec();
}

}  // namespace korvilen::ui
