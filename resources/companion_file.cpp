#include "companion_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace korvilen::resources {

bool IsBareFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1String("..")) &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

std::variant<QByteArray, FileFault> ReadCapped(const QString& path, qsizetype cap)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Say why as a look at the path would: absent, something else, or ours but closed to us.
        struct stat st {};
        if (::stat(native.constData(), &st) != 0) return FileFault::Missing;
        return S_ISREG(st.st_mode) ? FileFault::Unreadable : FileFault::NotRegularFile;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat st {};
    if (::fstat(fd, &st) != 0) return FileFault::Unreadable;
    if (!S_ISREG(st.st_mode)) return FileFault::NotRegularFile;
    if (st.st_size > cap) return FileFault::TooLarge;

    // One byte past the cap is enough to know the file is too large. Read in
    // pieces, so a small file costs no more than its size.
    constexpr qsizetype Piece = 64 * 1024;
    QByteArray bytes;
    while (bytes.size() <= cap) {
        const qsizetype at = bytes.size();
        const qsizetype want = std::min(Piece, cap + 1 - at);
        bytes.resize(at + want);
        const ssize_t n = ::read(fd, bytes.data() + at, std::size_t(want));
        if (n < 0 && errno == EINTR) {
            bytes.truncate(at);
            continue;
        }
        if (n < 0) return FileFault::Unreadable;
        bytes.truncate(at + qsizetype(n));
        if (n == 0) break;
    }
    if (bytes.size() > cap) return FileFault::TooLarge;
    return bytes;
}

}  // namespace korvilen::resources
