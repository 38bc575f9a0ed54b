/*
 * Reads the library image and the about picture from the program's Qt resources; a library that
 * cannot be opened yields an empty byte array.
 */
#include "builtin.h"

#include <QFile>

namespace korvilen::resources {

QByteArray BuiltinLibrary()
{
    QFile f(QStringLiteral(":/korvilen/Qirv.bin"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage AboutPicture() { return QImage(QStringLiteral(":/korvilen/about.bmp"), "BMP"); }

}  // namespace korvilen::resources
