// Build step: packs the pictures and the element texts into one library
// image, written both as Qirv.dll and as the program's own built-in copy.
//
// usage: qirv_pack OUTPUT TEXTS.txt PICTURE.bmp...
// A picture's resource name is its file name without ".bmp"; the DIB part of
// the file (without its 14-byte file header) is stored. The image is read back
// through the verifying reader before it is written, so a broken picture or
// text stops the build.

#include "qirv_format.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

std::vector<korvilen::qirv::Entry> Texts(const QString& path)
{
    using korvilen::qirv::Entry;
    std::vector<Entry> out;
    const QList<QByteArray> lines = ReadAll(path).split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const qsizetype space = line.indexOf(' ');
        bool ok = false;
        const int id = space > 0 ? line.left(space).toInt(&ok) : 0;
        if (!ok) throw std::runtime_error(path.toStdString() + ":" + std::to_string(n + 1) + ": expected NUMBER TEXT");
        const QByteArray text = line.mid(space + 1);
        if (QString::fromUtf8(text).size() >= 512)
            throw std::runtime_error("string " + std::to_string(id) + " is 512 characters or longer");
        out.push_back({Entry::Kind::String, {}, id, text});
    }
    return out;
}

korvilen::qirv::Entry Picture(const QString& path)
{
    const QByteArray file = ReadAll(path);
    if (file.size() < 14 || !file.startsWith("BM")) throw std::runtime_error(path.toStdString() + ": not a bitmap");
    return {korvilen::qirv::Entry::Kind::Bitmap, QFileInfo(path).completeBaseName().toStdString(), 0, file.mid(14)};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: qirv_pack OUTPUT TEXTS.txt PICTURE.bmp...\n");
        return 2;
    }
    try {
        std::vector<korvilen::qirv::Entry> entries;
        for (int i = 3; i < argc; ++i) entries.push_back(Picture(QString::fromLocal8Bit(argv[i])));
        for (auto& e : Texts(QString::fromLocal8Bit(argv[2]))) entries.push_back(std::move(e));
        const QByteArray image = korvilen::qirv::Write(entries);
        const auto lib = korvilen::qirv::Parse(image);
        if (!lib || lib->bitmaps.size() + lib->strings.size() != entries.size())
            throw std::runtime_error("the packed library does not verify");
        QSaveFile out(QString::fromLocal8Bit(argv[1]));
        if (!out.open(QIODevice::WriteOnly) || out.write(image) != image.size() || !out.commit())
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qirv_pack: %s\n", e.what());
        return 1;
    }
    return 0;
}
