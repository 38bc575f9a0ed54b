// The file format of the resource library Qirv.dll (and of the program's own
// copy of it), with its writer and its verifying reader.
//
// Layout, all numbers little-endian:
//   0   8 bytes   magic "QIRVLIB\x1A"
//   8   u32       format version (1)
//   12  u32       file size in bytes, trailer included
//   16  u32       number of entries (at most 256)
//   20  u32       zero
//   24  32 bytes  per entry: u8 kind (1 bitmap, 2 string), u8 name length,
//                 u16 zero, u32 string number (0 for a bitmap), u32 offset,
//                 u32 length, 16 bytes name (A-Z 0-9 _, zero-padded)
//   ...           entry data: a bitmap is a Windows DIB (BITMAPINFOHEADER,
//                 palette, bottom-up rows), a string UTF-8 text
//   size-32       SHA-256 of every byte before it
//
// The reader trusts nothing: it takes the whole file in memory, checks the
// size, header and checksum, bounds-checks every entry, and decodes every
// bitmap (whose geometry must match what the program expects of its name)
// before it hands out any of it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvilen::qirv {

// A library larger than this is not ours; the real one is under 100 KiB.
inline constexpr std::size_t MaxFileSize = 1024 * 1024;
inline constexpr std::size_t MaxEntries = 256;
inline constexpr std::size_t MaxNameLength = 16;
inline constexpr std::size_t MaxStringBytes = 4096;
inline constexpr int MaxBitmapSide = 1024;

struct Geometry {
    int width;
    int height;
    int bits;
};

// The size and depth the program expects of a bitmap name it uses: 24 x 24 for
// stems, branches and trigrams, 113 x 148 for direction pictures, 4 bits each.
std::optional<Geometry> ExpectedGeometry(std::string_view name);

// A decoded bitmap: 8-bit indexed image with the file's palette. Only what
// the program uses passes: an uncompressed bottom-up DIB of 4 or 8 bits with
// a BITMAPINFOHEADER, at most MaxBitmapSide a side, exactly as long as its
// header says, with no pixel past its palette. Qt's BMP reader decodes it.
std::optional<QImage> DecodeDib(QByteArrayView dib);

struct Library {
    std::map<std::string, QImage, std::less<>> bitmaps;
    std::map<int, QString> strings;
};

// The verified contents of a library image, or nothing when any check fails.
std::optional<Library> Parse(QByteArrayView bytes);

// Writing, for the build step that makes the library.
struct Entry {
    enum class Kind { Bitmap = 1, String = 2 };
    Kind kind;
    std::string name;  // bitmaps
    int id = 0;        // strings
    QByteArray data;   // the DIB or the UTF-8 text
};
QByteArray Write(const std::vector<Entry>& entries);

}  // namespace korvilen::qirv
