// The chart's page into a file: a PDF, or the page as PNG at 200 dpi. Every
// file goes through a temporary file beside its target, which takes the
// target's place only when it is whole.
#pragma once

#include "paper/chart_page.h"

#include <QString>

#include <functional>

class QSaveFile;

namespace korvilen::ui {

// The resolution of "Страница (PNG)".
inline constexpr int PagePngDpi = 200;

enum class PageFileType { Png, Pdf };

// Writes the chart's page to `fileName`. Throws std::runtime_error with the
// reason ("Не удалось сохранить карту в файл «…»: …") when it cannot; the
// target is then as it was.
void SavePageFile(const QString& fileName, PageFileType type, const paper::ChartPage& page);

// Runs `write` on a temporary file beside `fileName` and puts it in the
// target's place when `write` returns; whatever it throws leaves the target
// as it was. Throws the reason as above when the file cannot be made or
// committed.
void SaveWhole(const QString& fileName, const std::function<void(QSaveFile&)>& write);
// Writes all the bytes or throws the file's reason.
void WriteAll(QSaveFile& file, const QByteArray& bytes);
[[noreturn]] void ThrowSaveError(const QString& fileName, const QString& reason);

}  // namespace korvilen::ui
