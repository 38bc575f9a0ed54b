#include "winhelp.h"

#include "application.h"
#include "companion_file.h"
#include "dialog_fit.h"
#include "help_viewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace korvilen::ui {
namespace {

// The one viewer of this program; it lives from the first request for help
// until the program lets it go.
QPointer<HelpViewer>& Viewer() {
    static QPointer<HelpViewer> viewer;
    return viewer;
}

// First shown beside the window that asked for help, so that window stays in
// sight: to its right, else to its left, else at the screen's left edge (the
// main window's buttons are on its right); whole on the screen's free area,
// title bar included, and smaller where that area is.
void PlaceBeside(HelpViewer* viewer, QWidget* owner) {
    // The window the asking widget lies in (on a small screen the main
    // window is a scroll area's child).
    if (owner) owner = owner->window();
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const QMargins frame = FrameMargins(*viewer, owner);
    QRect placed = FitFrame(QRect(QPoint(), viewer->size().grownBy(frame)), area);
    if (!owner) {
        placed.moveCenter(area.center());
    } else {
        const QRect beside = owner->frameGeometry();
        placed.moveTop(beside.top());
        if (beside.right() + placed.width() < area.right())
            placed.moveLeft(beside.right() + 1);
        else if (beside.left() - placed.width() >= area.left())
            placed.moveRight(beside.left() - 1);
        else
            placed.moveLeft(area.left());
    }
    placed = FitFrame(placed, area);
    const QSize client = placed.size().shrunkBy(frame);
    viewer->setMinimumSize(viewer->minimumSize().boundedTo(client));
    viewer->resize(client);
    viewer->move(placed.topLeft());
}

HelpViewer* OpenViewer(QWidget* owner) {
    QPointer<HelpViewer>& viewer = Viewer();
    if (!viewer) {
        viewer = new HelpViewer;
        PlaceBeside(viewer, owner);
    }
    return viewer;
}

void Present(HelpViewer* viewer) {
    viewer->showNormal();
    viewer->raise();
    viewer->activateWindow();
}

bool ShowHelp(QWidget* owner, const QString& fileName, const QString& topic) {
    HelpViewer* viewer = OpenViewer(owner);
    bool shown = false;
    // Looked up beside the program only, so the current directory can never supply one.
    if (resources::IsBareFileName(fileName)) {
        shown = viewer->ShowTopic(QDir(QCoreApplication::applicationDirPath()).filePath(fileName), topic);
    } else {
        viewer->ShowError(QStringLiteral("Недопустимое имя файла справки: ") + fileName);
    }
    Present(viewer);
    return shown;
}

}  // namespace

bool WinHelpTopic(QWidget* owner, const QString& fileName, const QString& topic) {
    return ShowHelp(owner, fileName, topic);
}

bool WinHelp(QWidget* owner, const QString& fileName, unsigned command, quintptr /*data*/) {
    switch (command) {
    case HELP_CONTENTS:
        return ShowHelp(owner, fileName, {});
    case HELP_QUIT:
        // The program no longer needs help: the viewer goes with it.
        delete Viewer().data();
        return true;
    default:
        return false;
    }
}

}  // namespace korvilen::ui
