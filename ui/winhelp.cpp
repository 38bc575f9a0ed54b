#include "winhelp.h"

#include "application.h"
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

// A help file is named by its bare file name and looked up beside the program,
// so the current directory can never supply one.
bool IsBareFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

HelpViewer* OpenViewer(QWidget* owner) {
    QPointer<HelpViewer>& viewer = Viewer();
    if (!viewer) {
        viewer = new HelpViewer;
        // First shown over the window that asked for help.
        const QRect area = owner ? owner->frameGeometry()
                                 : QGuiApplication::primaryScreen()->availableGeometry();
        QRect placed = viewer->frameGeometry();
        placed.moveCenter(area.center());
        viewer->move(placed.topLeft());
    }
    return viewer;
}

void Present(HelpViewer* viewer) {
    viewer->showNormal();
    viewer->raise();
    viewer->activateWindow();
}

}  // namespace

bool WinHelp(QWidget* owner, const QString& fileName, unsigned command, quintptr /*data*/) {
    switch (command) {
    case HELP_CONTENTS: {
        HelpViewer* viewer = OpenViewer(owner);
        bool shown = false;
        if (IsBareFileName(fileName)) {
            shown = viewer->ShowContents(QDir(QCoreApplication::applicationDirPath()).filePath(fileName));
        } else {
            viewer->ShowError(QStringLiteral("Недопустимое имя файла справки: ") + fileName);
        }
        Present(viewer);
        return shown;
    }
    case HELP_QUIT:
        // The program no longer needs help: the viewer goes with it.
        delete Viewer().data();
        return true;
    default:
        return false;
    }
}

}  // namespace korvilen::ui
