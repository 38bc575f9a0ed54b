// The resource library loader: counted opening, the built-in copy, where the
// library is looked up, and that a damaged library is never used.

#include "builtin.h"
#include "loader_support.h"
#include "resource_library.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <random>

using namespace korvilen;
using korvilen::test::Planted;

namespace {

// The 38 pictures the program serves: 10 GAN, 12 ZHI, 8 T and 8 GUA. There is no GUA_5, and the
// missing-picture tests depend on that gap. The tests expect GUA_ pictures to be 113 x 148 and all
// the others 24 x 24.
const QStringList AllBitmaps = {
    "GAN_01", "GAN_02", "GAN_03", "GAN_04", "GAN_05", "GAN_06", "GAN_07", "GAN_08", "GAN_09", "GAN_10",
    "ZHI_01", "ZHI_02", "ZHI_03", "ZHI_04", "ZHI_05", "ZHI_06", "ZHI_07", "ZHI_08", "ZHI_09", "ZHI_10",
    "ZHI_11", "ZHI_12", "T_KAN",  "T_KUN",  "T_ZHEN", "T_XUN",  "T_QIAN", "T_DUI",  "T_GEN",  "T_LI",
    "GUA_1",  "GUA_2",  "GUA_3",  "GUA_4",  "GUA_6",  "GUA_7",  "GUA_8",  "GUA_9",
};

// Drops the 14-byte BMP file header and keeps the DIB: the info header, palette and pixels. This
// is the form that qirv::DecodeDib and test::Bitmap take.
QByteArray CommittedDib(const QString& name)
{
    return test::ReadFile(QStringLiteral(KORVILEN_PICTURES_DIR "/") + name + QStringLiteral(".bmp")).mid(14);
}

std::string Std(const QString& s) { return s.toStdString(); }

}  // namespace

// Each private slot runs as a QtTest case. A slot ending in _data supplies the rows for the slot
// of the same name without the suffix.
class LoaderTest : public QObject {
    Q_OBJECT

private slots:
    void openingIsCounted();
    void libraryRefGivesBackOnError();
    void nullHandleServesBuiltIns();
    void builtInAndFileServeTheSame();
    void missingBitmapRaisesResourceError();
    void stringsStopAtNullAnd512();
    void onlyBareNamesBesideTheProgram();
    void damagedFileIsNotOpened_data();
    void damagedFileIsNotOpened();
    void fifoInPlaceDoesNotHang();
    void sealedButMalformedIsRejected_data();
    void sealedButMalformedIsRejected();
    void aboutPicture();
};

// Loading the same name twice returns one handle with a count of two. Freeing once leaves a count
// of one, so the library still serves. Freeing again reaches zero, and the stale handle then
// returns empty strings and throws for bitmaps.
void LoaderTest::openingIsCounted()
{
    resources::FreeLibrary(nullptr);  // does nothing
    const resources::ModuleHandle first = resources::LoadLibrary(QString::fromLatin1(resources::LibraryFileName));
    QVERIFY(first != nullptr);
    const resources::ModuleHandle second = resources::LoadLibrary(QString::fromLatin1(resources::LibraryFileName));
    QCOMPARE(second, first);

    resources::FreeLibrary(second);  // one reference left: still open
    // The library is read through `first`, although `second` was the one freed; both are the same
    // handle.
    QVERIFY(!resources::LoadString(first, 101).isEmpty());
    QCOMPARE(resources::LoadBitmap(first, "GAN_01").size(), QSize(24, 24));

    resources::FreeLibrary(first);  // the last one closes it; the handle now reads nothing
    QVERIFY(resources::LoadString(first, 101).isEmpty());
    QVERIFY_THROWS_EXCEPTION(resources::ResourceError, resources::LoadBitmap(first, "GAN_01"));

    // Opened again after closing, it serves once more.
    const resources::ModuleHandle again = resources::LoadLibrary(QString::fromLatin1(resources::LibraryFileName));
    QVERIFY(again != nullptr);
    QVERIFY(!resources::LoadString(again, 105).isEmpty());
    resources::FreeLibrary(again);
}

// LibraryRef gives back its reference in its destructor. When LoadBitmap throws, unwinding
// destroys `inner`, while `outer` keeps the library open. Leaving the block drops the last
// reference.
void LoaderTest::libraryRefGivesBackOnError()
{
    resources::ModuleHandle seen = nullptr;
    {
        resources::LibraryRef outer(QString::fromLatin1(resources::LibraryFileName));
        try {
            resources::LibraryRef inner(QString::fromLatin1(resources::LibraryFileName));
            // `seen` keeps the raw handle after both refs are gone, so the test can still check
            // that it was closed.
            seen = inner.get();
            QCOMPARE(inner.get(), outer.get());
            (void)resources::LoadBitmap(inner.get(), "GUA_5");  // no such picture: the handler ends here
            QFAIL("GUA_5 was found");
        } catch (const resources::ResourceError&) {
        }
        // The inner reference went back, the outer one still holds the library.
        QCOMPARE(resources::LoadBitmap(outer.get(), "GUA_9").size(), QSize(113, 148));
    }
    QVERIFY(seen != nullptr);
    QVERIFY(resources::LoadString(seen, 101).isEmpty());  // closed with the last reference
}

// A null handle selects the built-in copy. Every picture has a 16-colour palette. String ids 101
// to 105 exist, and 100 and 106 show both ends of that range are empty.
void LoaderTest::nullHandleServesBuiltIns()
{
    for (const QString& name : AllBitmaps) {
        const QImage img = resources::LoadBitmap(nullptr, Std(name));
        const QSize expected = name.startsWith("GUA_") ? QSize(113, 148) : QSize(24, 24);
        QCOMPARE(img.size(), expected);
        QCOMPARE(img.colorCount(), 16);
    }
    for (int id = 101; id <= 105; ++id) QVERIFY(!resources::LoadString(nullptr, id).isEmpty());
    QVERIFY(resources::LoadString(nullptr, 100).isEmpty());
    QVERIFY(resources::LoadString(nullptr, 106).isEmpty());
}

// The built-in bytes must equal the library file byte for byte. Each picture must then match three
// ways: file, built-in and committed .bmp. Colour tables are compared on their own, beside image
// equality.
void LoaderTest::builtInAndFileServeTheSame()
{
    QCOMPARE(resources::BuiltinLibrary(), test::RealLibrary());
    resources::LibraryRef lib(QString::fromLatin1(resources::LibraryFileName));
    QVERIFY(lib.get() != nullptr);
    for (const QString& name : AllBitmaps) {
        const QImage fromFile = resources::LoadBitmap(lib.get(), Std(name));
        const QImage builtIn = resources::LoadBitmap(nullptr, Std(name));
        QVERIFY2(fromFile == builtIn, qPrintable(name));
        QCOMPARE(fromFile.colorTable(), builtIn.colorTable());
        // And both are the committed picture.
        QVERIFY2(fromFile == *qirv::DecodeDib(CommittedDib(name)), qPrintable(name));
    }
    // Texts must match between the file handle and the built-in copy too.
    for (int id = 101; id <= 105; ++id) QCOMPARE(resources::LoadString(lib.get(), id), resources::LoadString(nullptr, id));
}

// The lookup fails in the same way for the file and for the built-in copy. The names cover an
// absent picture, a number past the range, wrong case (so matching is case-sensitive) and an empty
// name. The message is always "Resource <name> not found".
void LoaderTest::missingBitmapRaisesResourceError()
{
    resources::LibraryRef lib(QString::fromLatin1(resources::LibraryFileName));
    // ModuleHandle{} is the null handle, so this second pass checks the built-in copy.
    for (const resources::ModuleHandle h : {lib.get(), resources::ModuleHandle{}}) {
        for (const char* name : {"GUA_5", "GAN_11", "gan_01", ""}) {
            try {
                (void)resources::LoadBitmap(h, name);
                QFAIL(name);
            } catch (const resources::ResourceError& e) {
                QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Resource %1 not found").arg(name));
            }
        }
    }
    // A library that lacks a picture the program has built in still fails.
    Planted partial(qirv::Write({test::Bitmap("GAN_01", CommittedDib("GAN_01")), test::Text(101, "x")}));
    // The library opens although it holds only one picture and one string. Its absent entries
    // raise or read empty here, and are not filled from the built-in copy.
    resources::LibraryRef small(partial.name());
    QVERIFY(small.get() != nullptr);
    QCOMPARE(resources::LoadBitmap(small.get(), "GAN_01").size(), QSize(24, 24));
    QVERIFY_THROWS_EXCEPTION(resources::ResourceError, resources::LoadBitmap(small.get(), "GAN_02"));
    QVERIFY(resources::LoadString(small.get(), 102).isEmpty());  // the element window then shows its own copy
}

// Entry 101 has a NUL inside it, so only "before" is returned. Entry 102 holds 600 two-byte UTF-8
// characters and is cut to its first 512 characters, so the limit counts characters. Entry 103 has
// exactly 512 and stays whole. The stored-empty entry 104 and the absent entry 105 both read
// empty.
void LoaderTest::stringsStopAtNullAnd512()
{
    const QString cyrillic600 = QString(600, QChar(0x0416));
    Planted file(qirv::Write({
        test::Text(101, QByteArray("before\0after", 12)),
        test::Text(102, cyrillic600.toUtf8()),
        test::Text(103, QString(512, QChar(0x0416)).toUtf8()),
        test::Text(104, QByteArray()),
    }));
    resources::LibraryRef lib(file.name());
    QVERIFY(lib.get() != nullptr);
    QCOMPARE(resources::LoadString(lib.get(), 101), QStringLiteral("before"));
    QCOMPARE(resources::LoadString(lib.get(), 102), cyrillic600.left(512));
    QCOMPARE(resources::LoadString(lib.get(), 103).size(), 512);
    QVERIFY(resources::LoadString(lib.get(), 104).isEmpty());
    QVERIFY(resources::LoadString(lib.get(), 105).isEmpty());
}

// Both planted files sit in the current directory, which the test switches to. A bare name is
// still looked up beside the program. So OnlyHere.dll is not found, and Qirv.dll gives the library
// beside the program, whose text matches the built-in copy rather than "planted". Absolute and
// "./" paths are refused.
void LoaderTest::onlyBareNamesBesideTheProgram()
{
    // A library with a text of its own, planted in the current directory.
    const QByteArray planted = qirv::Write({test::Text(101, "planted")});
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* name : {"Qirv.dll", "OnlyHere.dll"}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(planted);
    }
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const resources::ModuleHandle onlyHere = resources::LoadLibrary("OnlyHere.dll");
    const resources::ModuleHandle real = resources::LoadLibrary("Qirv.dll");
    const QString realText = resources::LoadString(real, 101);
    const resources::ModuleHandle byPath = resources::LoadLibrary(dir.filePath("OnlyHere.dll"));
    const resources::ModuleHandle dotted = resources::LoadLibrary("./OnlyHere.dll");
    // The directory is restored before any check. A failing QVERIFY returns from the test, so a
    // check placed earlier would leave the process in the temporary directory.
    QVERIFY(QDir::setCurrent(before));

    QVERIFY(onlyHere == nullptr);
    QVERIFY(real != nullptr);
    QCOMPARE(realText, resources::LoadString(nullptr, 101));
    QVERIFY(byPath == nullptr);
    QVERIFY(dotted == nullptr);
    resources::FreeLibrary(real);

    // Beside the program, paths that climb out or name nothing are refused.
    const QString appDir = QFileInfo(QCoreApplication::applicationDirPath()).fileName();
    // Each name is refused: a climb out and back into the program's own directory, a backslash
    // climb, a bare "..", an empty name, and a name with an embedded NUL followed by more text.
    for (const QString& name : {QString("../") + appDir + "/Qirv.dll", QString("..\\Qirv.dll"), QString(".."),
                                QString(), QString("Qirv.dll") + QChar(0) + "x"})
        QVERIFY2(resources::LoadLibrary(name) == nullptr, qPrintable(name));
}

// Every row derives from the real library image. Rows cut it short, add one byte, flip a single
// bit at an offset the row name labels, or replace it with noise. The fixed seed 1234 makes the
// noise the same on every run.
void LoaderTest::damagedFileIsNotOpened_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray real = test::RealLibrary();
    auto flipped = [&real](qsizetype at) {
        QByteArray b = real;
        // XOR with 1 changes exactly the lowest bit of that one byte.
        b[at] = char(b[at] ^ 0x01);
        return b;
    };
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header only") << real.left(24);
    QTest::newRow("half") << real.left(real.size() / 2);
    QTest::newRow("last byte missing") << real.chopped(1);
    QTest::newRow("one byte more") << real + '\0';
    QTest::newRow("magic") << flipped(0);
    QTest::newRow("size field") << flipped(12);
    QTest::newRow("entry count") << flipped(16);
    QTest::newRow("entry length") << flipped(24 + 12);
    QTest::newRow("picture pixel") << flipped(real.size() / 2);
    QTest::newRow("checksum") << flipped(real.size() - 1);
    std::mt19937 rng(1234);
    QByteArray noise(4096, '\0');
    for (char& c : noise) c = char(rng());
    QTest::newRow("random") << noise;
    // The real image plus MaxFileSize zero bytes exceeds the size limit whatever the real size is.
    QTest::newRow("too large") << real + QByteArray(qsizetype(qirv::MaxFileSize), '\0');
}

// Each damaged image must be refused, the built-in copy must still serve afterwards, and a
// directory under a library name is refused as well.
void LoaderTest::damagedFileIsNotOpened()
{
    QFETCH(QByteArray, bytes);
    Planted file(bytes);
    QVERIFY(resources::LoadLibrary(file.name()) == nullptr);
    // The program's own resources still serve.
    QCOMPARE(resources::LoadBitmap(nullptr, "GUA_1").size(), QSize(113, 148));

    Planted directory{Planted::AsDirectory{}};
    QVERIFY(resources::LoadLibrary(directory.name()) == nullptr);
}

void LoaderTest::fifoInPlaceDoesNotHang()
{
    // The process id in the name keeps parallel runs from using the same FIFO.
    const QString name = QStringLiteral("loader_test_fifo_%1.dll").arg(QCoreApplication::applicationPid());
    const QByteArray path = QFile::encodeName(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    // The FIFO is created beside the program, where bare names are looked up.
    const resources::ModuleHandle h = resources::LoadLibrary(name);  // no writer: a blocking open would never return
    ::unlink(path.constData());
    // The FIFO is unlinked before the check, so a failure still removes it.
    QVERIFY(h == nullptr);
}

void LoaderTest::sealedButMalformedIsRejected_data()
{
    // Images whose checksum is right but whose contents are not: only the
    // structural checks stand between them and the program.
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray gan = CommittedDib("GAN_01");
    const QByteArray gua = CommittedDib("GUA_1");
    // Overwrites consecutive bytes from `at` in a copy of the DIB. The result goes through
    // qirv::Write, which builds a new library image around it.
    auto patched = [](QByteArray dib, qsizetype at, std::initializer_list<unsigned char> bytes) {
        for (const unsigned char b : bytes) dib[at++] = char(b);
        return dib;
    };
    auto lib = [](std::vector<qirv::Entry> entries) { return qirv::Write(entries); };
    // Writes `value` little-endian at `at`, then reseals the image. For example, 2 at offset 8
    // gives the bytes 02 00 00 00 at offsets 8 to 11.
    auto sealed = [](QByteArray image, qsizetype at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) image[at + i] = char((value >> (8 * i)) & 0xFF);
        test::Reseal(image);
        return image;
    };
    const QByteArray good = lib({test::Bitmap("GAN_01", gan), test::Text(101, "text")});
    // Because `good` parses, each spoiled row below fails only because of its one change.
    QVERIFY(qirv::Parse(good).has_value());  // the base the rows below spoil

    // The name decides the size the picture must have, so a correct picture filed under the other
    // family's name is refused.
    QTest::newRow("stem picture of direction size") << lib({test::Bitmap("GAN_01", gua)});
    QTest::newRow("direction picture of stem size") << lib({test::Bitmap("GUA_1", gan)});
    // These offsets are standard BITMAPINFOHEADER fields: 14 bit count, 16 compression, 8 height
    // (here -24, so rows run top-down), 4 width, 0 header size.
    QTest::newRow("8-bit stem picture") << lib({test::Bitmap("GAN_01", patched(gan, 14, {8, 0}))});
    QTest::newRow("1-bit depth") << lib({test::Bitmap("X", patched(gan, 14, {1, 0}))});
    QTest::newRow("compressed") << lib({test::Bitmap("X", patched(gan, 16, {2, 0, 0, 0}))});
    QTest::newRow("top-down rows") << lib({test::Bitmap("X", patched(gan, 8, {0xE8, 0xFF, 0xFF, 0xFF}))});
    QTest::newRow("huge width") << lib({test::Bitmap("X", patched(gan, 4, {0xFF, 0xFF, 0xFF, 0x7F}))});
    QTest::newRow("header size") << lib({test::Bitmap("X", patched(gan, 0, {124, 0, 0, 0}))});
    QTest::newRow("pixels cut short") << lib({test::Bitmap("GAN_01", gan.chopped(4))});
    QTest::newRow("pixels too many") << lib({test::Bitmap("GAN_01", gan + QByteArray(4, '\0'))});
    // The colours-used field at 32 is set to 2, and the 56 bytes of palette entries 2 to 15
    // (starting at 48) are removed. Then 0x55 is written at 48, the first pixel byte, so both of
    // its pixels use index 5, past a 2-entry palette.
    QTest::newRow("index past palette")
        << lib({test::Bitmap("X", patched(patched(gan, 32, {2, 0, 0, 0}).remove(48, 56), 48, {0x55}))});
    QTest::newRow("two pictures one name") << lib({test::Bitmap("GAN_01", gan), test::Bitmap("GAN_01", gan)});
    QTest::newRow("two strings one number") << lib({test::Text(101, "a"), test::Text(101, "b")});
    QTest::newRow("broken UTF-8") << lib({test::Text(101, "\xD0")});
    QTest::newRow("string too long") << lib({test::Text(101, QByteArray(int(qirv::MaxStringBytes) + 1, 'a'))});
    QTest::newRow("version 2") << sealed(good, 8, 2);
    // `good` holds two entries, so a count of 3 claims one that is not there.
    QTest::newRow("entry count too large") << sealed(good, 16, 3);
    QTest::newRow("entry count huge") << sealed(good, 16, 0xFFFFFFFF);
    QTest::newRow("unknown kind") << sealed(good, 24, 3);
    QTest::newRow("offset into directory") << sealed(good, 24 + 8, 24);
    QTest::newRow("offset past end") << sealed(good, 24 + 8, 0xFFFFFFF0);
    QTest::newRow("length past end") << sealed(good, 24 + 12, std::uint32_t(good.size()));
    QTest::newRow("lower-case name") << sealed(good, 24 + 16, 'g');
    QTest::newRow("name longer than stated") << sealed(good, 24 + 16 + 8, 'X');
    QTest::newRow("string with a name") << sealed(good, 24 + 32, 0x00000102);
    QTest::newRow("string number zero") << sealed(good, 24 + 32 + 4, 0);
}

// Parse is checked on its own first, separating the format checks from opening the file.
void LoaderTest::sealedButMalformedIsRejected()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!qirv::Parse(bytes).has_value());
    Planted file(bytes);
    QVERIFY(resources::LoadLibrary(file.name()) == nullptr);
}

void LoaderTest::aboutPicture()
{
    const QImage img = resources::AboutPicture();
    // The about picture is 90 x 179, or 16110 pixels, so the dark check needs more than 5370. The
    // gold check asks for red above 180, green above 130 and blue below green.
    QCOMPARE(img.size(), QSize(90, 179));
    QCOMPARE(img.depth(), 8);
    // Gold on black: dark pixels dominate, and there are bright golden ones.
    int dark = 0, gold = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            if (qGray(c) < 40) ++dark;
            if (qRed(c) > 180 && qGreen(c) > 130 && qBlue(c) < qGreen(c)) ++gold;
        }
    QVERIFY2(dark > img.width() * img.height() / 3, qPrintable(QString::number(dark)));
    QVERIFY2(gold > 300, qPrintable(QString::number(gold)));
}

QTEST_GUILESS_MAIN(LoaderTest)
#include "loader_tests.moc"
