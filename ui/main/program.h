// The program's start and end: title and help file, the main window, the
// hidden element description window, the message loop, the help viewer's
// release.
#pragma once

#include "Unit_Element.h"
#include "Unit_Main.h"
#include "screen_fit.h"

#include <memory>

namespace korvilen::ui {

class Program {
public:
    // Sets the title and the help file, then creates the main window (which
    // prepares itself) and the hidden element description window. Needs the
    // QApplication.
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    TMainForm& MainForm() noexcept { return *mainForm_; }
    TElement& Element() noexcept { return *element_; }

    // Shows the main window and runs the message loop until it closes; then
    // lets the help viewer go. Returns the loop's exit code.
    int Run();

private:
    std::unique_ptr<TMainForm> mainForm_;
    std::unique_ptr<TElement> element_;  // released before the main window
    // On a screen too small for the main window, the window that holds it.
    std::unique_ptr<ScrolledMainWindow> scrolled_;
};

}  // namespace korvilen::ui
