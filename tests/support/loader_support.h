// Helpers shared by the loader tests and the library's fuzz target: files
// planted beside the test program (where the loader looks) and removed again,
// small library images, and re-sealing a damaged one.
#pragma once

#include "qirv_format.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>

#include <string>
#include <vector>

namespace korvilen::test {

// A file (or directory) beside the program under a name no other test uses,
// removed when it goes out of scope.
class Planted {
public:
    explicit Planted(const QByteArray& bytes) : name_(NextName())
    {
        QFile f(path());
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot plant %s", qPrintable(path()));
    }
    struct AsDirectory {};
    explicit Planted(AsDirectory) : name_(NextName()), directory_(true)
    {
        if (!QDir().mkpath(path())) qFatal("cannot plant %s", qPrintable(path()));
    }
    ~Planted()
    {
        if (directory_)
            QDir(path()).removeRecursively();
        else
            QFile::remove(path());
    }
    Planted(const Planted&) = delete;
    Planted& operator=(const Planted&) = delete;

    const QString& name() const { return name_; }
    QString path() const { return QDir(QCoreApplication::applicationDirPath()).filePath(name_); }

private:
    static QString NextName()
    {
        static int counter = 0;
        return QStringLiteral("loader_test_%1_%2.dll").arg(QCoreApplication::applicationPid()).arg(++counter);
    }
    QString name_;
    bool directory_ = false;
};

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// The real library, as the build put it beside the program.
inline QByteArray RealLibrary() { return ReadFile(QCoreApplication::applicationDirPath() + QStringLiteral("/Qirv.dll")); }

// Recomputes the SHA-256 trailer of a library image in place, so that a
// damaged image passes the checksum and meets the structural checks behind
// it. Does nothing to an image shorter than the trailer.
inline void Reseal(QByteArray& bytes)
{
    const qsizetype trailer = QCryptographicHash::hashLength(QCryptographicHash::Sha256);
    if (bytes.size() < trailer) return;
    const qsizetype at = bytes.size() - trailer;
    bytes.replace(at, trailer, QCryptographicHash::hash(QByteArrayView(bytes).first(at), QCryptographicHash::Sha256));
}

inline qirv::Entry Text(int id, const QByteArray& utf8) { return {qirv::Entry::Kind::String, {}, id, utf8}; }
inline qirv::Entry Bitmap(std::string name, const QByteArray& dib) { return {qirv::Entry::Kind::Bitmap, std::move(name), 0, dib}; }

}  // namespace korvilen::test
