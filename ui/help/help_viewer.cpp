#include "help_viewer.h"

#include "companion_file.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <variant>

namespace korvilen::ui {
namespace {

// Every topic of a help file is an anchor; this one opens the file.
constexpr auto ContentsAnchor = "contents";

// Control characters other than tab, line feed, form feed and carriage return
// do not occur in text; a file that has them is binary.
bool LooksBinary(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\f' && u != u'\r') return true;
    }
    return false;
}

QString MessagePage(const QString& title, const QString& text) {
    return QStringLiteral("<html><body><h3>%1</h3><p>%2</p></body></html>")
        .arg(title.toHtmlEscaped(), text.toHtmlEscaped());
}

}  // namespace

std::optional<QString> ReadHelpFile(const QString& path, QString& error) {
    const auto read = resources::ReadCapped(path, MaxHelpFileSize);
    if (const auto* fault = std::get_if<resources::FileFault>(&read)) {
        switch (*fault) {
        case resources::FileFault::Missing:
            error = QStringLiteral("Файл справки не найден.");
            break;
        case resources::FileFault::NotRegularFile:
            error = QStringLiteral("Это не файл справки.");
            break;
        case resources::FileFault::Unreadable:
            error = QStringLiteral("Файл справки не удается прочитать.");
            break;
        case resources::FileFault::TooLarge:
            error = QStringLiteral("Файл справки слишком велик.");
            break;
        }
        return std::nullopt;
    }
    const QByteArray& bytes = std::get<QByteArray>(read);
    if (bytes.isEmpty()) {
        error = QStringLiteral("Файл справки пуст.");
        return std::nullopt;
    }
    // Stateless, so that a last character cut short counts as an error
    // instead of being held back and dropped.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError() || LooksBinary(text)) {
        error = QStringLiteral("Файл справки поврежден или имеет неизвестный формат.");
        return std::nullopt;
    }
    if (text.trimmed().isEmpty()) {
        error = QStringLiteral("Файл справки пуст.");
        return std::nullopt;
    }
    return text;
}

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    // Links are followed by the viewer, which keeps them inside the document.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void HelpBrowser::SetDocument(const QUrl& url, const QString& html, const QString& topic) {
    docUrl_ = url;
    docHtml_ = html;
    QUrl at = url;
    if (!topic.isEmpty()) at.setFragment(topic);
    // A browser not yet shown scrolls to the anchor when it is.
    setSource(at, QTextDocument::HtmlResource);
    clearHistory();
}

void HelpBrowser::ShowMessage(const QString& html) {
    docUrl_.clear();
    docHtml_.clear();
    clearHistory();
    setHtml(html);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    // Only the document itself; pictures, style sheets and other files that a
    // help file might name are not fetched.
    if (type == QTextDocument::HtmlResource && !docUrl_.isEmpty() &&
        name.adjusted(QUrl::RemoveFragment) == docUrl_)
        return docHtml_;
    return {};
}

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Справка"));
    // The viewer runs beside the program: it must not keep the program alive
    // when the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    setFont(font);
    resize(680, 540);
    SetUpWidgets();
    SetUpConnections();
    UpdateButtons();
}

void HelpViewer::SetUpWidgets() {
    contentsButton_ = new QPushButton(QStringLiteral("Содержание"), this);
    contentsButton_->setObjectName(QStringLiteral("ContentsButton"));
    backButton_ = new QPushButton(QStringLiteral("< Назад"), this);
    backButton_->setObjectName(QStringLiteral("BackButton"));
    forwardButton_ = new QPushButton(QStringLiteral("Вперед >"), this);
    forwardButton_->setObjectName(QStringLiteral("ForwardButton"));
    findEdit_ = new QLineEdit(this);
    findEdit_->setObjectName(QStringLiteral("FindEdit"));
    findEdit_->setPlaceholderText(QStringLiteral("Найти в тексте"));
    findEdit_->setClearButtonEnabled(true);
    findEdit_->setMinimumWidth(140);
    findButton_ = new QPushButton(QStringLiteral("Найти далее"), this);
    findButton_->setObjectName(QStringLiteral("FindButton"));
    findStatus_ = new QLabel(this);
    findStatus_->setObjectName(QStringLiteral("FindStatus"));
    closeButton_ = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton_->setObjectName(QStringLiteral("CloseButton"));

    browser_ = new HelpBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(contentsButton_);
    bar->addWidget(backButton_);
    bar->addWidget(forwardButton_);
    bar->addSpacing(8);
    bar->addWidget(findEdit_, 1);
    bar->addWidget(findButton_);
    bar->addWidget(findStatus_);
    bar->addWidget(closeButton_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addLayout(bar);
    column->addWidget(browser_, 1);
}

void HelpViewer::SetUpConnections() {
    connect(contentsButton_, &QPushButton::clicked, this, [this] {
        if (hasDocument_) OnAnchorClicked(QUrl(QStringLiteral("#") + QLatin1String(ContentsAnchor)));
    });
    connect(backButton_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forwardButton_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::historyChanged, this, &HelpViewer::UpdateButtons);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::OnAnchorClicked);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(findButton_, &QPushButton::clicked, this, &HelpViewer::OnFindClicked);
    connect(findEdit_, &QLineEdit::returnPressed, this, &HelpViewer::OnFindClicked);
    connect(findEdit_, &QLineEdit::textChanged, findStatus_, &QLabel::clear);

    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        findEdit_->setFocus();
        findEdit_->selectAll();
    });
    auto* findAgainKey = new QShortcut(QKeySequence::FindNext, this);
    connect(findAgainKey, &QShortcut::activated, this, &HelpViewer::OnFindClicked);
    // Escape leaves the find field for the text; anywhere else it closes the viewer.
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, [this] {
        if (findEdit_->hasFocus())
            browser_->setFocus(Qt::ShortcutFocusReason);
        else
            close();
    });
    auto* backKey = new QShortcut(QKeySequence::Back, this);
    connect(backKey, &QShortcut::activated, browser_, &QTextBrowser::backward);
    auto* forwardKey = new QShortcut(QKeySequence::Forward, this);
    connect(forwardKey, &QShortcut::activated, browser_, &QTextBrowser::forward);
}

void HelpViewer::UpdateButtons() {
    contentsButton_->setEnabled(hasDocument_);
    backButton_->setEnabled(hasDocument_ && browser_->isBackwardAvailable());
    forwardButton_->setEnabled(hasDocument_ && browser_->isForwardAvailable());
    findEdit_->setEnabled(hasDocument_);
    findButton_->setEnabled(hasDocument_);
}

bool HelpViewer::ShowContents(const QString& path) { return ShowTopic(path, {}); }

bool HelpViewer::ShowTopic(const QString& path, const QString& topic) {
    QString error;
    const std::optional<QString> text = ReadHelpFile(path, error);
    if (!text) {
        ShowError(error + QStringLiteral("\n") + QDir::toNativeSeparators(path));
        return false;
    }
    // A fresh address for every reading, so the browser takes the new text
    // even when the same file is opened again.
    static unsigned generation = 0;
    QUrl url;
    url.setScheme(QStringLiteral("help"));
    url.setPath(QStringLiteral("/") + QFileInfo(path).fileName());
    url.setQuery(QString::number(++generation));
    hasDocument_ = true;
    findStatus_->clear();
    // Only a topic the file has: a name of its anchors, as the file writes them.
    const bool known = !topic.isEmpty() && (text->contains(QStringLiteral("name=\"%1\"").arg(topic)) ||
                                            text->contains(QStringLiteral("id=\"%1\"").arg(topic)));
    browser_->SetDocument(url, *text, known ? topic : QString());
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Справка") : title);
    UpdateButtons();
    return true;
}

void HelpViewer::ShowError(const QString& message) {
    hasDocument_ = false;
    findStatus_->clear();
    setWindowTitle(QStringLiteral("Справка"));
    browser_->ShowMessage(MessagePage(QStringLiteral("Справка недоступна"), message)
                              .replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    UpdateButtons();
}

bool HelpViewer::FindNext(const QString& text) {
    if (!hasDocument_ || text.isEmpty()) return false;
    if (browser_->find(text)) return true;
    // Nothing after the cursor: go round once from the top. Found nowhere,
    // the reader keeps the place and the view they had.
    const QTextCursor before = browser_->textCursor();
    const QPoint scrolled(browser_->horizontalScrollBar()->value(), browser_->verticalScrollBar()->value());
    QTextCursor cursor = before;
    cursor.movePosition(QTextCursor::Start);
    browser_->setTextCursor(cursor);
    if (browser_->find(text)) return true;
    browser_->setTextCursor(before);
    browser_->horizontalScrollBar()->setValue(scrolled.x());
    browser_->verticalScrollBar()->setValue(scrolled.y());
    return false;
}

void HelpViewer::OnFindClicked() {
    const QString text = findEdit_->text();
    if (text.isEmpty()) return;
    findStatus_->setText(FindNext(text) ? QString() : QStringLiteral("Не найдено"));
}

void HelpViewer::OnAnchorClicked(const QUrl& url) {
    if (!hasDocument_) return;
    const QUrl target = browser_->source().resolved(url);
    // Links lead only to topics of this file.
    if (target.adjusted(QUrl::RemoveFragment) != browser_->source().adjusted(QUrl::RemoveFragment)) return;
    browser_->setSource(target, QTextDocument::HtmlResource);
}

}  // namespace korvilen::ui
