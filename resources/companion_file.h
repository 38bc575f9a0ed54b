// The files that lie beside the program (the resource library, the help
// file): how they are named and how they are read. Both readers go through
// here, so both refuse the same names and the same kinds of file.
#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

namespace korvilen::resources {

// A bare file name: not empty, no '/' or '\\', not "." and nothing with "..",
// no NUL. Only such a name is looked up beside the program, so neither a path
// nor the current directory can supply a file in its place.
bool IsBareFileName(const QString& name);

enum class FileFault {
    Missing,         // nothing there (or nothing we may see)
    NotRegularFile,  // a directory, a pipe, a device
    Unreadable,      // there, but opening or reading it fails
    TooLarge,        // longer than the cap, on disk or while being read
};

// The whole file at `path`, at most `cap` bytes, or why not. Only a regular
// file is read; it is opened without blocking, so a FIFO in its place is
// turned away instead of hanging the program, and the cap holds for what is
// read, so a file that grows meanwhile is caught too.
std::variant<QByteArray, FileFault> ReadCapped(const QString& path, qsizetype cap);

}  // namespace korvilen::resources
