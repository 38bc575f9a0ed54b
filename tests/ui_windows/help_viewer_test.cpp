// The help viewer: the contents of the real help file, links, history and
// find; files that cannot be shown; where the file is looked for; quitting.
#include "Unit_Main.h"
#include "application.h"
#include "cards_window.h"
#include "detail_window.h"
#include "help_viewer.h"
#include "winhelp.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace korvilen::ui;

namespace {

// This is the bare file name. Tests either join it to the program's directory through
// BesideProgram or hand it to WinHelp, which must find it beside the program by itself.
const QString HelpName = QStringLiteral("TAVOLKIN.HLP");

QString BesideProgram(const QString& name) { return QDir(QCoreApplication::applicationDirPath()).filePath(name); }

// The tests keep no pointer to the viewer WinHelp opens, so they find it here. OpenViewers
// collects every visible top-level HelpViewer, and tests compare the number found with exact
// counts.
QList<HelpViewer*> OpenViewers() {
    QList<HelpViewer*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<HelpViewer*>(w); v && v->isVisible()) found.append(v);
    return found;
}

// Returns true only when the file opens for writing and every byte is written. An empty array
// counts as written, which yields an empty file.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QPushButton* Button(HelpViewer& v, const char* name) { return v.findChild<QPushButton*>(QString::fromLatin1(name)); }

}  // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT

private slots:
    // HELP_QUIT runs after every test so that a viewer opened through WinHelp does not carry over.
    // Otherwise it would upset the next test's OpenViewers counts.
    void cleanup() { WinHelp(nullptr, HelpName, HELP_QUIT, 0); }

    // The viewer here is built directly rather than through WinHelp. Its history starts empty, so
    // after the first page both Back and Forward stay disabled.
    void showsTheContentsOfTheRealHelpFile() {
        HelpViewer v;
        QVERIFY(v.ShowContents(BesideProgram(HelpName)));
        QVERIFY(v.HasDocument());
        const QString text = v.Browser()->toPlainText();
        QVERIFY(text.contains(QStringLiteral("Содержание")));
        QVERIFY(!v.windowTitle().isEmpty());
        QVERIFY(!Button(v, "BackButton")->isEnabled());
        QVERIFY(!Button(v, "ForwardButton")->isEnabled());
    }

    // Every link of the file leads to a topic that the file holds.
    void everyLinkHasItsTopic() {
        QString error;
        // ReadHelpFile returns a value that tests false on failure and fills error with the
        // reason, which QVERIFY2 then prints.
        const auto html = ReadHelpFile(BesideProgram(HelpName), error);
        QVERIFY2(html, qPrintable(error));
        QTextDocument doc;
        doc.setHtml(*html);
        QStringList targets;
        // Walks every fragment of every text block in the parsed document and collects each anchor
        // href, which means every link the rendered help contains.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (const QString href = it.fragment().charFormat().anchorHref(); !href.isEmpty())
                    targets.append(href);
        // Requiring at least ten links keeps a file that parsed to almost nothing from passing the
        // loop below without checking anything.
        QVERIFY(targets.size() >= 10);
        for (const QString& href : targets) {
            // Every link must point to a fragment within the same file. The fragment's name must
            // then appear in the raw HTML as either a name or an id attribute.
            QVERIFY2(href.startsWith(QLatin1Char('#')), qPrintable(href));
            const QString anchor = href.mid(1);
            QVERIFY2(html->contains(QStringLiteral("name=\"%1\"").arg(anchor)) ||
                         html->contains(QStringLiteral("id=\"%1\"").arg(anchor)),
                     qPrintable(href));
        }
    }

    // The help's list of keys names every key the main window answers, its
    // context menu's included; and every Ctrl key the list names is one that
    // the main window, the help window, the detailed chart's or the card
    // index's answers.
    void keyListHasEveryKey() {
        QString error;
        const auto html = ReadHelpFile(BesideProgram(HelpName), error);
        QVERIFY2(html, qPrintable(error));
        // The key list is the slice of raw HTML that runs from the "buttons" anchor to the next
        // named anchor. Searching from from+1 skips the starting anchor itself. If the anchor is
        // missing, from is -1 and the check below fails.
        const qsizetype from = html->indexOf(QStringLiteral("<a name=\"buttons\">"));
        const qsizetype to = html->indexOf(QStringLiteral("<a name=\""), from + 1);
        QVERIFY(from >= 0 && to > from);
        QTextDocument doc;
        doc.setHtml(html->mid(from, to - from));
        const QString list = doc.toPlainText();

        // keysOf gathers the portable text of every shortcut on QActions and QShortcuts among a
        // window's descendants, for example "Ctrl+C" or "Shift+F10".
        auto keysOf = [](const QWidget& window) {
            QStringList keys;
            for (const QAction* a : window.findChildren<QAction*>())
                for (const QKeySequence& k : a->shortcuts()) keys << k.toString(QKeySequence::PortableText);
            for (const QShortcut* s : window.findChildren<QShortcut*>())
                for (const QKeySequence& k : s->keys()) keys << k.toString(QKeySequence::PortableText);
            return keys;
        };
        TMainForm form;
        const QStringList mainKeys = keysOf(form);
        // These three keys must be present, so the main window is known to have its shortcuts
        // built. With an empty list, the loop below would pass without checking anything.
        QVERIFY2(mainKeys.contains(QStringLiteral("Ctrl+C")) && mainKeys.contains(QStringLiteral("F1")) &&
                     mainKeys.contains(QStringLiteral("Shift+F10")),
                 qPrintable(mainKeys.join(u' ')));
        for (const QString& key : mainKeys) {
            // Each key must stand alone in the list, with the start or end of text, whitespace or
            // a comma on each side. This way "F1" is not matched inside "F10".
            const QRegularExpression named(QStringLiteral("(^|[\\s,])%1($|[\\s,])").arg(QRegularExpression::escape(key)));
            QVERIFY2(list.contains(named), qPrintable(key + QStringLiteral(" is not in the help's list of keys")));
        }
        // The other windows are only constructed, never shown. TCards receives an index path
        // inside an empty temporary directory.
        HelpViewer viewer;
        TDetail detail;
        const QTemporaryDir noIndex;  // the card window reads nothing until it is shown
        korvilen::cards::CardIndex index(QDir(noIndex.path()).filePath(QStringLiteral("cards.sqlite")).toStdString());
        TCards cards(index, nullptr);
        const QStringList answered = mainKeys + keysOf(viewer) + keysOf(detail) + keysOf(cards);
        // Whole key names: Ctrl+Tab is not Ctrl+T, Ctrl+PgDown not Ctrl+P.
        static const QRegularExpression ctrl(QStringLiteral("Ctrl\\+(?:Shift\\+)?[A-Z0-9][A-Za-z0-9]*"));
        // Every Ctrl key the pattern finds in the list, for example "Ctrl+D", must be among the
        // shortcuts collected from the four windows.
        for (auto m = ctrl.globalMatch(list); m.hasNext();) {
            const QString key = m.next().captured();
            QVERIFY2(answered.contains(key), qPrintable(key + QStringLiteral(" is in the help but no window answers it")));
        }
    }

    void followsLinksBackAndForward() {
        HelpViewer v;
        v.show();
        QVERIFY(v.ShowContents(BesideProgram(HelpName)));
        HelpBrowser* b = v.Browser();
        const QUrl start = b->source();

        // Emitting anchorClicked stands in for the user clicking a link to "#limits". The viewer
        // navigates and records the step, so Back becomes enabled while Forward stays off.
        emit b->anchorClicked(QUrl(QStringLiteral("#limits")));
        QCOMPARE(b->source().fragment(), QStringLiteral("limits"));
        QVERIFY(Button(v, "BackButton")->isEnabled());
        QVERIFY(!Button(v, "ForwardButton")->isEnabled());

        // Back must return to exactly the start URL and enable Forward. Forward then goes back to
        // the "limits" fragment.
        QTest::mouseClick(Button(v, "BackButton"), Qt::LeftButton);
        QCOMPARE(b->source(), start);
        QVERIFY(Button(v, "ForwardButton")->isEnabled());

        QTest::mouseClick(Button(v, "ForwardButton"), Qt::LeftButton);
        QCOMPARE(b->source().fragment(), QStringLiteral("limits"));

        // The Contents button moves to the "contents" fragment as a new history step, so Back
        // stays available.
        QTest::mouseClick(Button(v, "ContentsButton"), Qt::LeftButton);
        QCOMPARE(b->source().fragment(), QStringLiteral("contents"));
        QVERIFY(Button(v, "BackButton")->isEnabled());
    }

    // A link out of the file (another file, the web) goes nowhere.
    void ignoresLinksOutOfTheFile() {
        HelpViewer v;
        QVERIFY(v.ShowContents(BesideProgram(HelpName)));
        // The source stays unchanged and there is no back history, which shows that neither the
        // link to another file nor the web link was followed or recorded.
        const QUrl before = v.Browser()->source();
        emit v.Browser()->anchorClicked(QUrl(QStringLiteral("other.html#x")));
        emit v.Browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/")));
        QCOMPARE(v.Browser()->source(), before);
        QVERIFY(!v.Browser()->isBackwardAvailable());
    }

    void findsTextAndGoesRound() {
        HelpViewer v;
        v.show();
        QVERIFY(v.ShowContents(BesideProgram(HelpName)));
        auto* edit = v.findChild<QLineEdit*>(QStringLiteral("FindEdit"));
        auto* status = v.findChild<QLabel*>(QStringLiteral("FindStatus"));

        // Find selects the match. Both sides are lower-cased, so the check does not depend on how
        // the word is capitalised in the text. The status label stays empty when the word is
        // found.
        edit->setText(QStringLiteral("триграмма"));
        QTest::mouseClick(Button(v, "FindButton"), Qt::LeftButton);
        QCOMPARE(v.Browser()->textCursor().selectedText().toLower(), QStringLiteral("триграмма"));
        QVERIFY(status->text().isEmpty());
        const int first = v.Browser()->textCursor().position();

        // Pressing on finds the next place, and at the end goes round to the first.
        QTest::keyClick(edit, Qt::Key_Return);
        // Pressing Return in the edit box finds the next occurrence, which lies further on than
        // the first.
        QVERIFY(v.Browser()->textCursor().position() > first);
        // FindNext is called, and must succeed each time, until the cursor is back on the first
        // match after wrapping round. The guard stops the loop after 1000 tries if the search
        // never wraps.
        int guard = 0;
        while (v.Browser()->textCursor().position() != first && ++guard < 1000)
            QVERIFY(v.FindNext(edit->text()));
        QCOMPARE(v.Browser()->textCursor().position(), first);

        // A word that does not occur in the help sets the status label to "Не найдено".
        edit->setText(QStringLiteral("шмяксдоступ"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(status->text(), QStringLiteral("Не найдено"));
    }

    void reportsFilesItCannotShow_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // Each row pairs the bytes of a file with a substring that must appear in the viewer's
        // report. A file holding only whitespace is reported the same way as an empty one.
        QTest::newRow("empty") << QByteArray() << QStringLiteral("пуст");
        QTest::newRow("blank") << QByteArray(" \n\r\n\t ") << QStringLiteral("пуст");
        // The file is one byte over MaxHelpFileSize, the smallest size that must be refused.
        QTest::newRow("huge") << QByteArray(MaxHelpFileSize + 1, 'a') << QStringLiteral("слишком велик");
        // The explicit length of 17 keeps the bytes after the first NUL, which the plain char*
        // constructor would drop.
        QTest::newRow("binary") << QByteArray("<html>\0\1\2\3</html>", 17) << QStringLiteral("неизвестный формат");
        // Code page 1251 is not UTF-8.
        QTest::newRow("cp1251") << QByteArray("<p>\xD1\xEF\xF0\xE0\xE2\xEA\xE0</p>") << QStringLiteral("неизвестный формат");
        // A file cut off inside its last character.
        QTest::newRow("cut short") << QByteArray("<p>\xD0\x9A\xD0") << QStringLiteral("неизвестный формат");
    }
    // Each bad file is written into a temporary directory. ShowContents must fail and leave no
    // document. The browser then shows a report naming the reason, Contents is disabled, and
    // FindNext finds nothing.
    void reportsFilesItCannotShow() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(HelpName);
        QVERIFY(WriteFile(path, bytes));
        HelpViewer v;
        v.show();
        QVERIFY(!v.ShowContents(path));
        QVERIFY(!v.HasDocument());
        const QString shown = v.Browser()->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("Справка недоступна")), qPrintable(shown));
        QVERIFY2(shown.contains(reason), qPrintable(shown));
        QVERIFY(!Button(v, "ContentsButton")->isEnabled());
        QVERIFY(!v.FindNext(QStringLiteral("a")));
    }

    void reportsAMissingFileOrADirectory() {
        QTemporaryDir dir;
        HelpViewer v;
        QVERIFY(!v.ShowContents(dir.filePath(HelpName)));
        QVERIFY(v.Browser()->toPlainText().contains(QStringLiteral("не найден")));
        // Creates a directory named like the help file, so the path exists but is not a file. This
        // case gets a message of its own, different from a missing path.
        QVERIFY(QDir(dir.path()).mkdir(HelpName));
        QVERIFY(!v.ShowContents(dir.filePath(HelpName)));
        QVERIFY(v.Browser()->toPlainText().contains(QStringLiteral("Это не файл справки")));
        // The same viewer shows a good file afterwards.
        QVERIFY(v.ShowContents(BesideProgram(HelpName)));
        QVERIFY(v.HasDocument());
    }

    // A help file cannot make the viewer read other files: no pictures, no
    // style sheets, no other documents.
    void servesOnlyTheHelpDocument() {
        QTemporaryDir dir;
        const QString secret = dir.filePath(QStringLiteral("secret.html"));
        QVERIFY(WriteFile(secret, "<p>SECRET</p>"));
        const QString path = dir.filePath(HelpName);
        // The help file points at a neighbouring file through a file URL, once in an img tag and
        // once in a link.
        QVERIFY(WriteFile(path, QStringLiteral("<html><body><a name=\"contents\"></a>Текст"
                                               "<img src=\"%1\"><a href=\"%1\">x</a></body></html>")
                                    .arg(QUrl::fromLocalFile(secret).toString())
                                    .toUtf8()));
        HelpViewer v;
        QVERIFY(v.ShowContents(path));
        // loadResource returns an invalid value for that file, whether it is asked for as HTML or
        // as an image. Following the link does not bring the file's text into the browser either.
        QVERIFY(!v.Browser()->loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile(secret)).isValid());
        QVERIFY(!v.Browser()->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(secret)).isValid());
        emit v.Browser()->anchorClicked(QUrl::fromLocalFile(secret));
        QVERIFY(!v.Browser()->toPlainText().contains(QStringLiteral("SECRET")));
    }

    // WinHelp: one viewer for the program, shown at the contents however often
    // it is asked, and closed by the quit command.
    void winHelpOpensOneViewerAndQuitClosesIt() {
        QWidget owner;
        owner.show();
        QVERIFY(WinHelp(&owner, HelpName, HELP_CONTENTS, 0));
        QCOMPARE(OpenViewers().size(), 1);
        HelpViewer* v = OpenViewers().first();
        QVERIFY(v->HasDocument());
        // The viewer is moved to "#limits" so that the second HELP_CONTENTS request can be seen to
        // bring it back to the contents, where the fragment is empty.
        emit v->Browser()->anchorClicked(QUrl(QStringLiteral("#limits")));

        QVERIFY(WinHelp(&owner, HelpName, HELP_CONTENTS, 0));
        QCOMPARE(OpenViewers().size(), 1);
        QCOMPARE(OpenViewers().first(), v);
        QVERIFY(v->Browser()->source().fragment().isEmpty());  // back at the contents

        // A viewer closed by the user comes back on the next request.
        QTest::mouseClick(Button(*v, "CloseButton"), Qt::LeftButton);
        // The close button hides the viewer, so none is visible. The next request shows one again.
        QCOMPARE(OpenViewers().size(), 0);
        QVERIFY(WinHelp(&owner, HelpName, HELP_CONTENTS, 0));
        QCOMPARE(OpenViewers().size(), 1);

        // HELP_QUIT closes the viewer but leaves its owner window open.
        QVERIFY(WinHelp(&owner, HelpName, HELP_QUIT, 0));
        QCOMPARE(OpenViewers().size(), 0);
        QVERIFY(owner.isVisible());
        // Quitting without a viewer is harmless.
        QVERIFY(WinHelp(&owner, HelpName, HELP_QUIT, 0));
    }

    // Opened at a topic: the anchor of that name, or the contents where the
    // file has none of that name.
    void opensAtATopic_data() {
        // A topic the file has an anchor for must appear as the fragment. An unknown or empty
        // topic must give an empty fragment, which is the contents.
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the detailed chart") << QStringLiteral("detailed") << QStringLiteral("detailed");
        QTest::newRow("the luck start in days") << QStringLiteral("luckdays") << QStringLiteral("luckdays");
        QTest::newRow("no such topic") << QStringLiteral("nosuchtopic") << QString();
        QTest::newRow("none") << QString() << QString();
    }
    void opensAtATopic() {
        QFETCH(QString, topic);
        QFETCH(QString, shown);
        QWidget owner;
        owner.show();
        // WinHelpTopic returns true in every row, including the unknown topic.
        QVERIFY(WinHelpTopic(&owner, HelpName, topic));
        QCOMPARE(OpenViewers().size(), 1);
        HelpBrowser* b = OpenViewers().first()->Browser();
        QCOMPARE(b->source().fragment(), shown);
        QVERIFY(!OpenViewers().first()->findChild<QPushButton*>("BackButton")->isEnabled());  // a fresh history
        // The viewer shows the topic: its anchor's line at the top of the view.
        if (!shown.isEmpty()) QVERIFY(b->verticalScrollBar()->value() > 0);
    }

    void applicationAsksForTheContentsOfItsHelpFile() {
        // HelpCommand uses the file set by SetHelpFile and goes through the same single viewer as
        // WinHelp. HELP_QUIT therefore leaves no viewer open.
        Application::SetHelpFile(HelpName);
        Application::HelpCommand(HELP_CONTENTS, 0);
        QCOMPARE(OpenViewers().size(), 1);
        QVERIFY(OpenViewers().first()->HasDocument());
        Application::HelpCommand(HELP_QUIT, 0);
        QCOMPARE(OpenViewers().size(), 0);
    }

    // A file in the current directory is never read, nor is anything named
    // by a path.
    void looksOnlyBesideTheProgram() {
        QTemporaryDir dir;
        const QByteArray planted = "<html><body><a name=\"contents\"></a>ПОДБРОШЕННЫЙ</body></html>";
        // The temporary directory becomes the current directory. It holds a file with the help's
        // own name and a second file, both carrying a marker word.
        QVERIFY(WriteFile(dir.filePath(HelpName), planted));
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("PLANTED.HLP")), planted));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));

        // The bare name must still be resolved beside the program, not in the current directory.
        // The viewer therefore shows the real contents and no marker.
        QVERIFY(WinHelp(nullptr, HelpName, HELP_CONTENTS, 0));
        const QString shown = OpenViewers().first()->Browser()->toPlainText();
        QVERIFY(!shown.contains(QStringLiteral("ПОДБРОШЕННЫЙ")));
        QVERIFY(shown.contains(QStringLiteral("Содержание")));

        // Each of these is refused: a name with no file beside the program, a relative path, an
        // absolute path, a path to a parent directory written with a backslash, and an empty name.
        // The viewer opened by the first call stays open and shows the unavailable report.
        QVERIFY(!WinHelp(nullptr, QStringLiteral("PLANTED.HLP"), HELP_CONTENTS, 0));
        QVERIFY(!WinHelp(nullptr, QStringLiteral("./PLANTED.HLP"), HELP_CONTENTS, 0));
        QVERIFY(!WinHelp(nullptr, dir.filePath(HelpName), HELP_CONTENTS, 0));
        QVERIFY(!WinHelp(nullptr, QStringLiteral("..\\") + HelpName, HELP_CONTENTS, 0));
        QVERIFY(!WinHelp(nullptr, QString(), HELP_CONTENTS, 0));
        const QString report = OpenViewers().first()->Browser()->toPlainText();
        QVERIFY(!report.contains(QStringLiteral("ПОДБРОШЕННЫЙ")));
        QVERIFY(report.contains(QStringLiteral("Справка недоступна")));

        // Restores the current directory so that later tests resolve relative paths as they did
        // before.
        QVERIFY(QDir::setCurrent(before));
    }

    // A missing help file is reported in the viewer; the window that asked
    // goes on.
    void missingFileIsReportedByTheViewer() {
        QWidget owner;
        owner.show();
        // WinHelp returns false for a missing file but still opens a viewer that shows the "не
        // найден" report. The owner window stays visible and enabled.
        QVERIFY(!WinHelp(&owner, QStringLiteral("NOSUCHFILE.HLP"), HELP_CONTENTS, 0));
        QCOMPARE(OpenViewers().size(), 1);
        QVERIFY(OpenViewers().first()->Browser()->toPlainText().contains(QStringLiteral("не найден")));
        QVERIFY(owner.isVisible());
        QVERIFY(owner.isEnabled());
        // And the real file is shown again on the next request.
        QVERIFY(WinHelp(&owner, HelpName, HELP_CONTENTS, 0));
        QVERIFY(OpenViewers().first()->HasDocument());
    }

    // A command value that WinHelp does not handle is refused with false.
    void unknownCommandsAreRefused() { QVERIFY(!WinHelp(nullptr, HelpName, 0xFFFF, 0)); }
};

QTEST_MAIN(HelpViewerTest)
#include "help_viewer_test.moc"
