// The program's help viewer: one modeless window that shows a help file (HTML
// in UTF-8, one anchor per topic) with its contents, links between topics,
// back and forward, and find in the text.
//
// The file is read whole into memory once it has passed the checks below, and
// the browser serves only that text: it never loads anything from the disk by
// itself, so a link or a picture in the file cannot reach other files.
#pragma once

#include <QString>
#include <QTextBrowser>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvilen::ui {

// The largest help file the viewer reads; anything longer is not ours.
inline constexpr qint64 MaxHelpFileSize = 4 * 1024 * 1024;

// Reads a help file. On success gives its text; otherwise `error` says, in
// Russian, why it cannot be shown (missing, not a regular file, unreadable,
// empty, too large, not UTF-8 text).
std::optional<QString> ReadHelpFile(const QString& path, QString& error);

// The browser part: serves the one help document and nothing else.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);

    // Shows `html` as the document at `url`, at its anchor `topic` when one
    // is named (else at its top), and starts a fresh history.
    void SetDocument(const QUrl& url, const QString& html, const QString& topic = {});
    // Shows a message in place of a document; no history, no links.
    void ShowMessage(const QString& html);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    QUrl docUrl_;
    QString docHtml_;
};

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Reads the file at `path` and shows its contents topic (the top of the
    // document). A file that cannot be shown is reported in this window.
    // Returns whether the file is shown.
    bool ShowContents(const QString& path);
    // The same, opened at the topic with the anchor `topic` (a name without
    // '#'); at the contents where the file has no such topic.
    bool ShowTopic(const QString& path, const QString& topic);

    // Reports, in this window, that there is no help to show.
    void ShowError(const QString& message);

    // Finds the next occurrence of `text` after the cursor, wrapping round to
    // the start once. Returns whether it was found.
    bool FindNext(const QString& text);

    HelpBrowser* Browser() const { return browser_; }
    bool HasDocument() const { return hasDocument_; }

private:
    void SetUpWidgets();
    void SetUpConnections();
    void UpdateButtons();
    void OnAnchorClicked(const QUrl& url);
    void OnFindClicked();

    HelpBrowser* browser_ = nullptr;
    QPushButton* contentsButton_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* forwardButton_ = nullptr;
    QLineEdit* findEdit_ = nullptr;
    QPushButton* findButton_ = nullptr;
    QLabel* findStatus_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    bool hasDocument_ = false;
};

}  // namespace korvilen::ui
