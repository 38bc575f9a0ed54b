// Korvilen: a Chinese birth chart (BaZi) for births from 1924 to 2007.
#include "application.h"
#include "page_command.h"
#include "program.h"

#include <QApplication>

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char* argv[]) {
    // Answered before the toolkit starts, so it needs no display and opens no window.
    if (argc == 2 && std::string_view(argv[1]) == "--version")
        return std::fputs("korvilen " KORVILEN_VERSION "\n", stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    // A page written without a window: its own platform, no QApplication.
    if (const std::vector<std::string_view> args(argv + 1, argv + argc); korvilen::ui::IsPageCommand(args))
        return korvilen::ui::RunPageCommand(argc, argv);
    korvilen::ui::KeepNoSettings();
    QApplication app(argc, argv);
    // Lets the desktop tie the window to its entry and icon (Wayland needs it).
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.korvilen.Korvilen"));
    korvilen::ui::InstallQtTranslation();
    korvilen::ui::Program program;
    return program.Run();
}
