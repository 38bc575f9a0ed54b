#include "program.h"

#include "application.h"

#include <QApplication>

namespace korvilen::ui {
namespace {

std::unique_ptr<TMainForm> CreateMainForm() {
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
