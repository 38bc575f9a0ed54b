// Korvilen: a Chinese birth chart (BaZi) for births from 1924 to 2007.
#include "application.h"
#include "program.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    korvilen::ui::KeepNoSettings();
    QApplication app(argc, argv);
    // Lets the desktop tie the window to its entry and icon (Wayland needs it).
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.korvilen.Korvilen"));
    korvilen::ui::InstallQtTranslation();
    korvilen::ui::Program program;
    return program.Run();
}
