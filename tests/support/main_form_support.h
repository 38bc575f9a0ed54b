// The main window as the window tests drive it.
#pragma once

#include "Unit_Main.h"
#include "application.h"

#include <QTest>

#include <memory>

namespace korvilen::test {

// A shown and active main window, so that its shortcuts answer; the
// program's main window for message boxes and help requests.
inline std::unique_ptr<ui::TMainForm> ShownMainForm() {
    auto form = std::make_unique<ui::TMainForm>();
    ui::Application::SetMainWindow(form.get());
    form->show();
    form->activateWindow();
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(form.get());
    return form;
}

}  // namespace korvilen::test
