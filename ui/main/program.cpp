#include "program.h"

#include "application.h"

#include <QApplication>
#include <QIcon>

namespace korvilen::ui {
namespace {

// The desktop entry's icon, on every window of the program: title bars and the
// task switcher show it instead of a generic one.
void SetProgramIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icons/%1x%1/ru.korvilen.Korvilen.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

std::unique_ptr<TMainForm> CreateMainForm() {
    SetProgramIcon();
    Application::SetTitle(QStringLiteral("Корвилен"));
    Application::SetHelpFile(QStringLiteral("TAVOLKIN.HLP"));
    auto form = std::make_unique<TMainForm>();
    Application::SetMainWindow(form.get());
    return form;
}

}  // namespace

Program::Program() : mainForm_(CreateMainForm()), element_(std::make_unique<TElement>()) {
    mainForm_->SetElementWindow(element_.get());
}

Program::~Program() = default;

int Program::Run() {
    // Closing the main window ends the program, also while the element window
    // or the help viewer is still open.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(mainForm_.get(), &TMainForm::Closed, qApp, &QCoreApplication::quit);
    scrolled_ = FitOnScreen(*mainForm_);
    mainForm_->show();
    if (scrolled_) scrolled_->show();
    const int code = QApplication::exec();
    Application::HelpCommand(HELP_QUIT, 0);
    return code;
}

}  // namespace korvilen::ui
