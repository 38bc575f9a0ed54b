#include "chart_export.h"

#include "calculation/chart_text.h"
#include "chart_page_paint.h"
#include "dialog_fit.h"
#include "page_file.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvilen::ui {
namespace {

QString ToQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

struct FileTypeRow {
    ChartFileType type;
    std::string_view suffix;
    std::string_view filter;
};

// In the order the save dialog offers them; the first is proposed.
constexpr auto FileTypes = std::to_array<FileTypeRow>({
    {ChartFileType::WindowPng, "png", "Изображение окна (PNG) (*.png)"},
    {ChartFileType::PagePng, "png", "Страница (PNG) (*.png)"},
    {ChartFileType::Pdf, "pdf", "Документ PDF (*.pdf)"},
});

const FileTypeRow& RowOf(ChartFileType type) {
    for (const FileTypeRow& row : FileTypes)
        if (row.type == type)
            return row;
    return FileTypes.front();
}

// The band of the input row: from the window's top to the lists' bottom edge.
int InputRowHeight(const QWidget& form) {
    int bottom = 0;
    for (const QComboBox* list : form.findChildren<QComboBox*>(Qt::FindDirectChildrenOnly))
        bottom = std::max(bottom, list->geometry().bottom() + 1);
    return bottom;
}

// The part of the window below the input row.
QRect ChartArea(const QWidget& form) { return form.rect().adjusted(0, InputRowHeight(form), 0, 0); }

// The window below its input row, widgets as on screen, buttons left out (a
// chart on paper has nothing to press), into the painter from its origin.
void PaintChartArea(QPainter& p, QWidget& form) {
    const QRect area = ChartArea(form);
    QRegion shown(area);
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        shown -= button->geometry();
    p.fillRect(QRect(QPoint(0, 0), area.size()), form.palette().window());
    form.render(&p, QPoint(0, 0), shown, QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

void WriteWindowPng(QSaveFile& file, QWidget& form, const ChartInput& in) {
    // At least the window's own size, sharper where the screen is. Encoded
    // in memory first: the encoder takes a short write for a failure without
    // a reason, while the file tells why it failed (a full disk).
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(ChartImage(form, in, std::max<qreal>(1, form.devicePixelRatioF()))))
        ThrowSaveError(file.fileName(), writer.errorString());
    WriteAll(file, png);
}

}  // namespace

QString InputLine(const ChartInput& in) {
    std::string line;
    AppendInputLine(line, in);
    return ToQString(line);
}

QString ChartText(const ChartInput& in) {
    CollectingView view;
    std::optional<DetailedChart> detail;
    if (!CalculateDetailed(in, view, detail))
        return {};
    std::string text;
    AppendChartText(text, in, view, detail);
    return ToQString(text);
}

QImage ChartImage(QWidget& form, const ChartInput& in, qreal devicePixelRatio) {
    QImage image((QSizeF(form.size()) * devicePixelRatio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(form.palette().window().color());
    QPainter p(&image);
    // The input line in the place of the lists, which may show another date
    // by now, at the first list's left edge.
    const int row = InputRowHeight(form);
    int left = form.width();
    for (const QComboBox* list : form.findChildren<QComboBox*>(Qt::FindDirectChildrenOnly))
        left = std::min(left, list->x());
    p.setFont(form.font());
    p.setPen(form.palette().windowText().color());
    p.drawText(QRect(left, 0, form.width() - left, row), Qt::AlignLeft | Qt::AlignVCenter, InputLine(in));
    p.translate(0, row);
    PaintChartArea(p, form);
    return image;
}

void CopyChart(QWidget& form, const paper::ChartPage& page) {
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(paper::PageText(page)));
    // A word processor or a mail pastes this as tables.
    data->setHtml(QString::fromStdString(paper::PageHtml(page)));
    // Offered to other programs as image/png, among other kinds.
    data->setImageData(ChartImage(form, page.input, form.devicePixelRatioF()));
    QGuiApplication::clipboard()->setMimeData(data);
}

QString NameFilter(ChartFileType type) { return ToQString(RowOf(type).filter); }

ChartFileType TypeOfChoice(const QString& fileName, const QString& nameFilter) {
    const FileTypeRow* chosen = &FileTypes.front();
    for (const FileTypeRow& row : FileTypes)
        if (nameFilter == ToQString(row.filter))
            chosen = &row;
    // The extension decides where it differs from the chosen filter's: the
    // first type with that extension.
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.compare(ToQString(chosen->suffix), Qt::CaseInsensitive) != 0)
        for (const FileTypeRow& row : FileTypes)
            if (suffix.compare(ToQString(row.suffix), Qt::CaseInsensitive) == 0)
                return row.type;
    return chosen->type;
}

QString ProposedFileName(const ChartInput& in, ChartFileType type) {
    // The program's way of writing a date: the day without a leading zero.
    return QStringLiteral("карта-%1.%2.%3.%4")
        .arg(in.day)
        .arg(in.month, 2, 10, QLatin1Char('0'))
        .arg(in.year)
        .arg(ToQString(RowOf(type).suffix));
}

QString StartFolder() {
    for (const auto location : {QStandardPaths::PicturesLocation, QStandardPaths::DocumentsLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

void SaveChartFile(const QString& fileName, ChartFileType type, QWidget& form, const paper::ChartPage& page) {
    if (type == ChartFileType::WindowPng)
        SaveWhole(fileName, [&](QSaveFile& file) { WriteWindowPng(file, form, page.input); });
    else
        SavePageFile(fileName, type == ChartFileType::Pdf ? PageFileType::Pdf : PageFileType::Png, page);
}

void SaveChart(QWidget& form, const paper::ChartPage& page) {
    // Qt's own dialog on every desktop: a desktop's dialog (GTK's, a portal's)
    // would keep the chosen file in its list of recent files.
    QFileDialog dialog(&form, QStringLiteral("Сохранить карту"), StartFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const FileTypeRow& row : FileTypes)
        filters << ToQString(row.filter);
    dialog.setNameFilters(filters);
    const FileTypeRow& proposed = FileTypes.front();
    dialog.selectNameFilter(ToQString(proposed.filter));
    dialog.setDefaultSuffix(ToQString(proposed.suffix));
    dialog.selectFile(ProposedFileName(page.input, proposed.type));
    // A name typed without an extension gets the chosen filter's; the dialog
    // itself swaps the extension of the proposed name.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(ToQString(RowOf(TypeOfChoice({}, filter)).suffix));
    });
    KeepOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString fileName = dialog.selectedFiles().front();
    // Qt leaves the extension off where a folder of that name happens to be
    // in the program's working folder.
    const ChartFileType type = TypeOfChoice(fileName, dialog.selectedNameFilter());
    if (!QFileInfo(fileName).fileName().contains(u'.'))
        fileName += u'.' + ToQString(RowOf(type).suffix);
    SaveChartFile(fileName, type, form, page);
}

void PrintChart(QWidget& form, const paper::ChartPage& page) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(paper::PageTitle(page)));
    printer.setCreator(QStringLiteral("Корвилен"));
    printer.setPageLayout(ChartPageLayout());
    // Qt's dialog offers printing to a PDF file also where no printer is set up.
    QPrintDialog dialog(&printer, &form);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    KeepOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PaintChartPages(printer, page);
}

}  // namespace korvilen::ui
