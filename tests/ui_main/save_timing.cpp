// Times saving the chart as a user does it: Ctrl+S, a name in the save
// dialog, Return; from that Return to the file written and the window back.
// Then the files' sizes. Then the chart's page alone, from the chart on
// screen to the file: written as PDF, as PNG, and printed to a PDF file
// through a printer. Started by scripts/measure-save.sh with a folder to
// save into (under a virtual display, so the dialog is the real one).
#include "Unit_Main.h"
#include "application.h"
#include "chart_page_paint.h"
#include "page_file.h"
#include "program.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    // As the program starts: no QtProject.conf from the dialog, Qt's texts in Russian.
    korvilen::ui::KeepNoSettings();
    QApplication app(argc, argv);
    korvilen::ui::InstallQtTranslation();
    if (argc < 2) {
        std::fputs("usage: save_timing FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    korvilen::ui::Program program;
    korvilen::ui::TMainForm& form = program.MainForm();

    QTimer::singleShot(500, &form, [&] {
        // 15 May 1980, 9:00—11:00, Ж
        form.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentIndex(14);
        form.findChild<QComboBox*>(QStringLiteral("ComboBox2"))->setCurrentIndex(4);
        form.findChild<QComboBox*>(QStringLiteral("ComboBox3"))->setCurrentIndex(1980 - 1924);
        form.findChild<QComboBox*>(QStringLiteral("ComboBox4"))->setCurrentIndex(5);
        form.findChild<QComboBox*>(QStringLiteral("ComboBox5"))->setCurrentIndex(1);
        form.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        QTest::qWait(200);

        // The filters in the dialog's order, as the names' extensions pick them.
        for (const char* suffix : {"png", "pdf"}) {
            std::vector<double> times;
            QString path;
            for (int i = 0; i < 10; ++i) {
                path = folder + QStringLiteral("/карта-%1.%2").arg(i).arg(QLatin1String(suffix));
                Clock::time_point returned;
                // Fills the dialog once it is up and presses Return in it.
                QTimer answer;
                answer.setInterval(5);
                QObject::connect(&answer, &QTimer::timeout, [&] {
                    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                    if (!dialog || !dialog->isVisible())
                        return;
                    answer.stop();
                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    name->setText(path);
                    QTest::qWait(100);
                    returned = Clock::now();
                    QTest::keyClick(name, Qt::Key_Return);
                });
                answer.start();
                form.activateWindow();
                if (!QTest::qWaitForWindowActive(&form))
                    std::fputs("the window is not active\n", stderr);
                QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
                // The handler has returned: the file is written.
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - returned).count();
                if (!QFileInfo::exists(path)) {
                    std::fprintf(stderr, "no file at %s\n", qPrintable(path));
                    break;
                }
                times.push_back(ms);
            }
            std::printf("%s: Return to file written: median %.1f ms, worst %.1f ms (%zu saves); file size %lld bytes\n",
                        suffix, Median(times), times.empty() ? -1 : *std::max_element(times.begin(), times.end()),
                        times.size(), static_cast<long long>(QFileInfo(path).size()));
        }
        // The page alone: from the chart on screen (its page gathered) to the
        // file, ten times each.
        const auto time = [&](const char* what, const std::function<void(const QString&)>& write, const char* suffix) {
            std::vector<double> times;
            QString path;
            for (int i = 0; i < 10; ++i) {
                path = folder + QStringLiteral("/страница-%1.%2").arg(i).arg(QLatin1String(suffix));
                const auto start = Clock::now();
                write(path);
                times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
            std::printf("%s: median %.1f ms, worst %.1f ms (%zu writes); file size %lld bytes\n", what, Median(times),
                        *std::max_element(times.begin(), times.end()), times.size(),
                        static_cast<long long>(QFileInfo(path).size()));
        };
        time("page as PDF (korvilen --pdf's writing, Save as PDF)", [&](const QString& path) {
            korvilen::ui::SavePageFile(path, korvilen::ui::PageFileType::Pdf, *form.PageOnScreen());
        }, "pdf");
        time("page printed to a PDF file (Print, the dialog's answer given)", [&](const QString& path) {
            const auto page = form.PageOnScreen();
            QPrinter printer(QPrinter::HighResolution);
            printer.setPageLayout(korvilen::ui::ChartPageLayout());
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            korvilen::ui::PaintChartPages(printer, *page);
        }, "pdf");
        time("page as PNG at 200 dpi", [&](const QString& path) {
            korvilen::ui::SavePageFile(path, korvilen::ui::PageFileType::Png, *form.PageOnScreen());
        }, "png");
        form.close();
    });
    return program.Run();
}
