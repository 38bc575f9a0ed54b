// The companion resource library: pictures and element texts.
//
// Stands in for the platform's library calls. A library is opened by its bare
// file name and looked up beside the program, never through the current
// directory. Opening is counted: opening an open library gives the same handle
// and one more reference; the last release closes it. A null handle reads the
// program's own (built-in) resources, which hold the same names (builtin.h,
// which also has the about box's picture, the one thing the library lacks).
#pragma once

#include <QImage>
#include <QString>

#include <stdexcept>
#include <string>
#include <string_view>

namespace korvilen::resources {

struct Module;               // an open library; opaque to callers
using ModuleHandle = Module*;

// Raised for a bitmap name the library lacks: "Resource GAN_01 not found".
class ResourceError : public std::runtime_error {
public:
    explicit ResourceError(std::string_view name);
};

// Opens the library `fileName` from the program's own directory. Null when it
// is missing, unreadable or fails verification (size, checksum, every entry
// and every picture are checked before any of it is used), and for a name
// that is not a bare file name (a path, "..").
ModuleHandle LoadLibrary(const QString& fileName);
// Gives back one reference; the last one closes the library. Null does nothing.
// A handle whose library has closed reads nothing (LoadBitmap throws,
// LoadString is empty) until LoadLibrary hands out a new one.
void FreeLibrary(ModuleHandle h) noexcept;

// The bitmap `name` from the library (or the program's own resources for a
// null handle). Throws ResourceError when there is no such bitmap.
QImage LoadBitmap(ModuleHandle h, std::string_view name);

// String `id` (101..105), up to the first null and at most 512 characters;
// empty when the library has no such string.
inline constexpr qsizetype MaxStringLength = 512;
QString LoadString(ModuleHandle h, int id);

// One counted reference to the library, given back when it goes out of scope,
// also when a handler ends early with an error.
class LibraryRef {
public:
    explicit LibraryRef(const QString& fileName) : h_(LoadLibrary(fileName)) {}
    ~LibraryRef() { FreeLibrary(h_); }
    LibraryRef(const LibraryRef&) = delete;
    LibraryRef& operator=(const LibraryRef&) = delete;
    ModuleHandle get() const noexcept { return h_; }

private:
    ModuleHandle h_;
};

inline constexpr const char* LibraryFileName = "Qirv.dll";

}  // namespace korvilen::resources
