// The one rule for the names of the files beside the program and the one
// reader of them, which the loader and the help viewer share.

#include "companion_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace korvilen::resources;

// QTest::addColumn needs FileFault registered as a meta-type to use it as a column type.
Q_DECLARE_METATYPE(korvilen::resources::FileFault)

namespace {

// Writes bytes to one fixed file name in dir, overwriting what an earlier call left, and reads it
// back with ReadCapped under the given cap. A failed write aborts the run through qFatal, so no
// read check runs against the wrong content.
std::variant<QByteArray, FileFault> Written(const QTemporaryDir& dir, const QByteArray& bytes, qsizetype cap)
{
    const QString path = dir.filePath(QStringLiteral("file"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
    f.close();
    return ReadCapped(path, cap);
}

}  // namespace

class CompanionFileTest : public QObject {
    Q_OBJECT

private slots:
    // Together the rows state the rule. A bare name is not empty, not . or .., contains no .. and
    // no slash, backslash or NUL, and a leading dot alone is allowed.
    void bareNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bare");
        QTest::newRow("library") << "Qirv.dll" << true;
        QTest::newRow("help file") << "TAVOLKIN.HLP" << true;
        QTest::newRow("leading dot") << ".hidden" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("dots inside") << "a..b" << false;
        QTest::newRow("relative path") << "./Qirv.dll" << false;
        QTest::newRow("absolute path") << "/tmp/Qirv.dll" << false;
        QTest::newRow("backslash") << "..\\Qirv.dll" << false;
        QTest::newRow("backslash only") << "a\\b" << false;
        QTest::newRow("NUL") << QString(QStringLiteral("Qirv.dll") + QChar(0) + QStringLiteral(".txt")) << false;
    }
    void bareNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, bare);
        QCOMPARE(IsBareFileName(name), bare);
    }

    void readsWholeFilesUpToTheCap()
    {
        QTemporaryDir dir;
        const QByteArray big(200 * 1024, 'x');  // several pieces
        // A cap equal to the file's size still reads it whole, and an empty file reads as an empty
        // array. A cap one byte short gives TooLarge.
        QCOMPARE(std::get<QByteArray>(Written(dir, big, big.size())), big);
        QCOMPARE(std::get<QByteArray>(Written(dir, QByteArray(), 10)), QByteArray());
        QCOMPARE(std::get<FileFault>(Written(dir, big, big.size() - 1)), FileFault::TooLarge);
    }

    // A file that says it is empty but goes on while it is read (as files in
    // /proc do) is stopped at the cap.
    void capHoldsWhileReading()
    {
        struct stat st {};
        // stat reports size 0 for /proc/self/maps, so the reported size alone cannot hold the
        // 16-byte cap. The 1 MiB read then shows there really are more than 16 bytes.
        QVERIFY(::stat("/proc/self/maps", &st) == 0 && st.st_size == 0);
        QCOMPARE(std::get<FileFault>(ReadCapped(QStringLiteral("/proc/self/maps"), 16)), FileFault::TooLarge);
        QVERIFY(std::get<QByteArray>(ReadCapped(QStringLiteral("/proc/self/maps"), 1 << 20)).size() > 16);
    }

    void refusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<FileFault>("fault");
        QTest::newRow("missing") << "missing" << FileFault::Missing;
        QTest::newRow("dangling link") << "link" << FileFault::Missing;
        QTest::newRow("directory") << "directory" << FileFault::NotRegularFile;
        QTest::newRow("FIFO without a writer") << "fifo" << FileFault::NotRegularFile;  // a blocking open would hang
        QTest::newRow("device") << "device" << FileFault::NotRegularFile;
        QTest::newRow("closed to us") << "unreadable" << FileFault::Unreadable;
    }
    void refusesWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(FileFault, fault);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("file"));
        // The native name is taken before path may be replaced, and only mkfifo uses it.
        const QByteArray native = QFile::encodeName(path);
        // A link to a name that does not exist is reported as Missing, the same as no file at all.
        if (kind == "link") QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), path));
        if (kind == "directory") QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("file")));
        if (kind == "fifo") QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        // The device row reads /dev/zero, a character device, not a file in the temporary
        // directory.
        if (kind == "device") path = QStringLiteral("/dev/zero");
        if (kind == "unreadable") {
            if (::geteuid() == 0) QSKIP("root reads files closed to others");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("text");
            f.close();
            // Leaving only WriteOwner takes away every read permission, so opening for reading
            // fails. Root would still read, which is why that case is skipped above.
            QVERIFY(f.setPermissions(QFileDevice::WriteOwner));
        }
        const auto read = ReadCapped(path, 1024);
        QVERIFY(std::holds_alternative<FileFault>(read));
        QCOMPARE(std::get<FileFault>(read), fault);
    }
};

// Provides a main with a QCoreApplication and no GUI; the .moc include builds the meta-object for
// the Q_OBJECT class declared in this .cpp file.
QTEST_GUILESS_MAIN(CompanionFileTest)
#include "companion_file_tests.moc"
