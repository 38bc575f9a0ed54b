// Fuzz target: the help file, from its bytes to the viewer's document.
//
// Each input is the whole help file. It is read through ReadHelpFile from an
// in-memory file (nothing is written to disk), and when accepted shown by a
// real (unshown) HelpViewer: parsed as HTML, its title taken, a search run and
// a few of its links followed, which exercises the viewer's own resource
// loading. Besides the sanitizers' checks:
//   - a file is accepted only if it is valid UTF-8 without control characters
//     (other than tab, line feed, form feed and carriage return); a refusal
//     always comes with a reason;
//   - the viewer shows a document exactly when the reader accepted the file,
//     serves nothing but the document itself, and its links stay inside it.
#include <sys/mman.h>
#include <unistd.h>

#include <QApplication>
#include <QTextDocument>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "help_viewer.h"

using namespace korvilen::ui;

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "help_file_fuzz: %s\n", what);
    std::abort();
}

// True for strict UTF-8 text without the control characters a text has no use for.
bool IsCleanUtf8Text(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\f' && c != '\r') return false;
            ++i;
            continue;
        }
        int extra;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) extra = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) extra = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3, cp = c & 0x07;
        else return false;
        if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// The help file lives in memory; the reader opens it by a path like any file.
class MemoryFile {
public:
    MemoryFile() : fd_(memfd_create("TAVOLKIN.HLP", MFD_CLOEXEC)) {
        if (fd_ < 0) Fail("memfd_create failed");
        path_ = QStringLiteral("/proc/self/fd/%1").arg(fd_);
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    void Set(const std::uint8_t* data, std::size_t size) {
        if (::ftruncate(fd_, 0) != 0) Fail("ftruncate failed");
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) Fail("pwrite failed");
            done += static_cast<std::size_t>(n);
        }
    }
    const QString& Path() const { return path_; }

private:
    int fd_;
    QString path_;
};

// Whatever a help file names besides itself (pictures, style sheets, other
// files) must come back empty from the browser.
bool ServesOnlyTheDocument(HelpBrowser* b) {
    return b->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/passwd"))).isNull() &&
           b->loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("style.css"))).isNull() &&
           b->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("file:///etc/hostname"))).isNull();
}

QApplication* app = nullptr;
MemoryFile* file = nullptr;
HelpViewer* viewer = nullptr;  // one viewer, as in the program; each file replaces the last

}  // namespace

// Fontconfig keeps a few blocks to the end of the process on purpose.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // No display: the viewer is built but never shown.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app = new QApplication(*argc, *argv);
    file = new MemoryFile;
    viewer = new HelpViewer;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reader refuses anything over its cap before parsing it; inputs that
    // large only slow the search down.
    if (size > 1 << 20) return 0;
    file->Set(data, size);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    QString error;
    const std::optional<QString> text = ReadHelpFile(file->Path(), error);
    if (text) {
        if (!IsCleanUtf8Text(bytes)) Fail("accepted a file that is not clean UTF-8 text");
        if (text->trimmed().isEmpty()) Fail("accepted a file without text");
    } else if (error.isEmpty()) {
        Fail("refused a file without saying why");
    }

    const bool shown = viewer->ShowContents(file->Path());
    if (shown != text.has_value() || viewer->HasDocument() != shown) Fail("viewer and reader disagree");
    if (shown) {
        (void)viewer->windowTitle();
        viewer->FindNext(QStringLiteral("Корвилен"));
        // Follow a few links: the contents, an outside file, another scheme.
        for (const char* link : {"#contents", "#input", "other.hlp#x", "file:///etc/passwd", "http://example.com/"})
            emit viewer->Browser()->anchorClicked(QUrl(QString::fromLatin1(link)));
        if (!ServesOnlyTheDocument(viewer->Browser())) Fail("browser served something besides the document");
        // Links may lead only within the file.
        if (viewer->Browser()->source().adjusted(QUrl::RemoveFragment).scheme() != QLatin1String("help"))
            Fail("a link led out of the help file");
    }
    return 0;
}
