// Korvilen: a Chinese birth chart (BaZi) for births from 1924 to 2007.
#include "program.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    korvilen::ui::Program program;
    return program.Run();
}
