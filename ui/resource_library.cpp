#include "resource_library.h"

#include "builtin.h"
#include "qirv_format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace korvilen::ui {

struct Module {
    QString path;
    int references = 0;
    qirv::Library contents;
};

namespace {

// Open libraries, by the path they were read from. Windows are driven from one
// thread, but the lock costs nothing and keeps the counting honest.
std::mutex& RegistryLock()
{
    static std::mutex m;
    return m;
}

std::vector<std::unique_ptr<Module>>& Registry()
{
    static std::vector<std::unique_ptr<Module>> modules;
    return modules;
}

Module* Find(ModuleHandle h)
{
    for (const auto& m : Registry())
        if (m.get() == h) return m.get();
    return nullptr;
}

// The program's own copy, verified like any file (it is the same image).
const qirv::Library& Builtin()
{
    static const qirv::Library lib = qirv::Parse(resources::BuiltinLibrary()).value_or(qirv::Library{});
    return lib;
}

bool IsBareFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String("..")) && !name.contains(QChar(0));
}

// The whole file in memory, or nothing. Only a regular file is read: a FIFO or
// device in the library's place is opened without blocking and turned away.
std::optional<QByteArray> ReadCapped(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        std::size_t(st.st_size) > qirv::MaxFileSize)
        return std::nullopt;
    // Read one byte past the cap, so a file that grows meanwhile is still caught.
    constexpr std::size_t capacity = qirv::MaxFileSize + 1;
    QByteArray bytes(qsizetype(capacity), Qt::Uninitialized);
    std::size_t got = 0;
    while (got < capacity) {
        const ssize_t n = ::read(fd, bytes.data() + got, capacity - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += std::size_t(n);
    }
    if (got > qirv::MaxFileSize) return std::nullopt;
    bytes.truncate(qsizetype(got));
    return bytes;
}

}  // namespace

ResourceError::ResourceError(std::string_view name)
    : std::runtime_error("Resource " + std::string(name) + " not found")
{
}

ModuleHandle LoadLibrary(const QString& fileName)
{
    if (!IsBareFileName(fileName) || QCoreApplication::instance() == nullptr) return nullptr;
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);

    std::lock_guard lock(RegistryLock());
    for (const auto& m : Registry())
        if (m->path == path) {
            ++m->references;
            return m.get();
        }
    const auto bytes = ReadCapped(path);
    if (!bytes) return nullptr;
    auto contents = qirv::Parse(*bytes);
    if (!contents) return nullptr;
    auto module = std::make_unique<Module>(Module{path, 1, *std::move(contents)});
    Registry().push_back(std::move(module));
    return Registry().back().get();
}

void FreeLibrary(ModuleHandle h) noexcept
{
    if (h == nullptr) return;
    std::lock_guard lock(RegistryLock());
    auto& modules = Registry();
    for (auto it = modules.begin(); it != modules.end(); ++it)
        if (it->get() == h) {
            if (--(*it)->references == 0) modules.erase(it);
            return;
        }
}

QImage LoadBitmap(ModuleHandle h, std::string_view name)
{
    std::lock_guard lock(RegistryLock());
    const qirv::Library* lib = &Builtin();
    if (h != nullptr) {
        const Module* m = Find(h);
        if (m == nullptr) throw ResourceError(name);  // not an open library
        lib = &m->contents;
    }
    const auto it = lib->bitmaps.find(name);
    if (it == lib->bitmaps.end()) throw ResourceError(name);
    return it->second;
}

QString LoadString(ModuleHandle h, int id)
{
    std::lock_guard lock(RegistryLock());
    const qirv::Library* lib = &Builtin();
    if (h != nullptr) {
        const Module* m = Find(h);
        if (m == nullptr) return {};
        lib = &m->contents;
    }
    const auto it = lib->strings.find(id);
    if (it == lib->strings.end()) return {};
    QString text = it->second;
    if (const qsizetype end = text.indexOf(QChar(0)); end >= 0) text.truncate(end);
    if (text.size() > MaxStringLength) {
        // Never keep half of a surrogate pair.
        text.truncate(text.at(MaxStringLength - 1).isHighSurrogate() ? MaxStringLength - 1 : MaxStringLength);
    }
    return text;
}

QImage AboutPicture() { return resources::AboutPicture(); }

}  // namespace korvilen::ui
