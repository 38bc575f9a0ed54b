/*
 * Keeps a process-wide registry of opened resource libraries, each held in a Module with its full
 * path, a reference count and its parsed contents. LoadLibrary turns a bare name into a path in
 * the program's directory. If a registered Module already has that path, it adds a reference and
 * returns that Module; otherwise it reads and parses the file and registers a new one. FreeLibrary
 * removes one reference and erases the Module at zero. LoadBitmap and LoadString look a handle up
 * under the same mutex, and a null handle reads the built-in library. A handle is the Module's own
 * address, so it matches only while that Module stays registered.
 */
#include "resource_library.h"

#include "builtin.h"
#include "companion_file.h"
#include "qirv_format.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>
#include <mutex>
#include <vector>

namespace korvilen::resources {

// The registry holds each Module through a unique_ptr, so its address stays fixed while the vector
// grows or shrinks. That address is what callers receive as a ModuleHandle.
struct Module {
    QString path;
    // Counts LoadLibrary calls for this path not yet matched by FreeLibrary; the Module is erased
    // when it reaches zero.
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

// Matches by pointer identity only, so a handle that is not registered gives nullptr instead of
// being dereferenced. Both callers hold RegistryLock while calling it.
Module* Find(ModuleHandle h)
{
    for (const auto& m : Registry())
        if (m.get() == h) return m.get();
    return nullptr;
}

// The program's own copy, verified like any file (it is the same image).
const qirv::Library& Builtin()
{
    // Parsed once, on first use, as a function-local static. If parsing fails, an empty Library is
    // kept, so lookups with a null handle then find nothing.
    static const qirv::Library lib = qirv::Parse(BuiltinLibrary()).value_or(qirv::Library{});
    return lib;
}

}  // namespace

ResourceError::ResourceError(std::string_view name)
    : std::runtime_error("Resource " + std::string(name) + " not found")
{
}

ModuleHandle LoadLibrary(const QString& fileName)
{
    // Refuses anything but a bare file name before a path is built. It also needs a live
    // QCoreApplication, because applicationDirPath comes from it.
    if (!IsBareFileName(fileName) || QCoreApplication::instance() == nullptr) return nullptr;
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);

    std::lock_guard lock(RegistryLock());
    // Opening the same path again returns the same Module with one more reference. For example,
    // two opens and one free leave references at 1 and the library open.
    for (const auto& m : Registry())
        if (m->path == path) {
            ++m->references;
            return m.get();
        }
    // Reads at most qirv::MaxFileSize bytes. ReadCapped returns a variant, and any alternative
    // other than QByteArray counts as failure.
    const auto read = ReadCapped(path, qsizetype(qirv::MaxFileSize));
    const auto* bytes = std::get_if<QByteArray>(&read);
    if (bytes == nullptr) return nullptr;
    auto contents = qirv::Parse(*bytes);
    if (!contents) return nullptr;
    // A new Module starts with one reference, the caller's.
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
            // The function returns right after erase, so the invalidated iterator is never
            // advanced.
            if (--(*it)->references == 0) modules.erase(it);
            return;
        }
}

QImage LoadBitmap(ModuleHandle h, std::string_view name)
{
    std::lock_guard lock(RegistryLock());
    // A null handle reads the built-in library; a non-null one must still be found in the
    // registry.
    const qirv::Library* lib = &Builtin();
    if (h != nullptr) {
        const Module* m = Find(h);
        if (m == nullptr) throw ResourceError(name);  // not an open library
        lib = &m->contents;
    }
    const auto it = lib->bitmaps.find(name);
    if (it == lib->bitmaps.end()) throw ResourceError(name);
    // Returns a QImage by value; Qt's implicit sharing makes this cheap.
    return it->second;
}

QString LoadString(ModuleHandle h, int id)
{
    std::lock_guard lock(RegistryLock());
    const qirv::Library* lib = &Builtin();
    if (h != nullptr) {
        const Module* m = Find(h);
        // Unlike LoadBitmap, an unknown handle or a missing id gives an empty string instead of
        // throwing.
        if (m == nullptr) return {};
        lib = &m->contents;
    }
    const auto it = lib->strings.find(id);
    if (it == lib->strings.end()) return {};
    QString text = it->second;
    // Cuts at the first embedded NUL; for example, "ab\0cd" becomes "ab".
    if (const qsizetype end = text.indexOf(QChar(0)); end >= 0) text.truncate(end);
    // Then caps the text at MaxStringLength UTF-16 units. If unit 511 is a high surrogate, its low
    // half would be cut off, so 511 units are kept instead of 512.
    if (text.size() > MaxStringLength) {
        // Never keep half of a surrogate pair.
        text.truncate(text.at(MaxStringLength - 1).isHighSurrogate() ? MaxStringLength - 1 : MaxStringLength);
    }
    return text;
}

}  // namespace korvilen::resources
