#include "page_file.h"

#include "chart_page_paint.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QPdfWriter>
#include <QSaveFile>

#include <stdexcept>

namespace korvilen::ui {

[[noreturn]] void ThrowSaveError(const QString& fileName, const QString& reason) {
    const QString text = QStringLiteral("Не удалось сохранить карту в файл «%1»: %2")
                             .arg(QDir::toNativeSeparators(fileName), reason);
    throw std::runtime_error(text.toStdString());
}

void WriteAll(QSaveFile& file, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) ThrowSaveError(file.fileName(), file.errorString());
        done += static_cast<qsizetype>(written);
    }
}

void SaveWhole(const QString& fileName, const std::function<void(QSaveFile&)>& write) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) ThrowSaveError(fileName, file.errorString());
    write(file);
    // Should anything above throw, the temporary file goes with `file`.
    if (!file.commit()) ThrowSaveError(fileName, file.errorString());
}

void SavePageFile(const QString& fileName, PageFileType type, const paper::ChartPage& page) {
    SaveWhole(fileName, [&](QSaveFile& file) {
        if (type == PageFileType::Pdf) {
            QPdfWriter writer(&file);
            writer.setTitle(QString::fromStdString(paper::PageTitle(page)));
            writer.setCreator(QStringLiteral("Корвилен"));
            writer.setPageLayout(ChartPageLayout());
            writer.setResolution(600);
            // A failed write shows when the file is committed.
            PaintChartPages(writer, page);
        } else {
            // Encoded in memory first: the encoder takes a short write for a
            // failure without a reason, while the file tells why it failed.
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "png");
            if (!writer.write(ChartPageImage(page, PagePngDpi))) ThrowSaveError(fileName, writer.errorString());
            WriteAll(file, png);
        }
    });
}

}  // namespace korvilen::ui
