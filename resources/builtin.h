// The program's own resources: a copy of the library image (the same bytes as
// Qirv.dll), read when no library is open, and the about box's picture.
#pragma once

#include <QByteArray>
#include <QImage>

namespace korvilen::resources {

// The built-in library image, unverified: it goes through the same reader as a
// file would.
QByteArray BuiltinLibrary();

// The compass of the about box, 90 x 179 pixels in 256 colours.
QImage AboutPicture();

}  // namespace korvilen::resources
