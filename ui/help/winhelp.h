// The help viewer: our stand-in for the platform's WinHelp interface.
//
// WinHelp(owner, file, HELP_CONTENTS, 0) shows the contents topic of a help
// file found beside the program (a bare file name; never the current
// directory) in a modeless viewer window; WinHelpTopic shows one topic of it;
// HELP_QUIT closes the viewer. A
// missing or unreadable file is reported by the viewer itself.
#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

namespace korvilen::ui {

bool WinHelp(QWidget* owner, const QString& fileName, unsigned command, quintptr data);

// The same viewer, opened at one topic of the help file: the anchor `topic`
// (a name without '#'), or the contents where the file has no such topic.
bool WinHelpTopic(QWidget* owner, const QString& fileName, const QString& topic);

}  // namespace korvilen::ui
