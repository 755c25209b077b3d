#pragma once
// The suite on the desktop, and its pictures.
//
// RunGui: the Qt display shows every window of the module and of the sibling
// libraries as a window of its own; thread 1 runs the frame window and Qt's
// event loop until the frame is closed; then KILL, and what is still open is
// closed. With TAVRIX_REPORT_FIRST_FRAME set (FirstFrameReport.h) it opens
// a tree at start, reports that tree's first painted frame and ends.
//
// RunScreenshot: the console's commands from standard input, as --console runs them
// (the states go to `out`), with the Qt display on the offscreen platform
// beside the console's; before the suite ends, the tree window the person
// would see is saved as a PNG picture in settings.screenshot.
//
// Both on the main thread, once, before anything else made a QApplication.
// They return the program's exit code.

#include <ostream>

#include "apps/suite/Settings.h"

namespace suite {

int RunGui(const Settings& settings, int& argc, char** argv);
int RunScreenshot(const Settings& settings, std::ostream& out, std::ostream& err, int& argc, char** argv);

}  // namespace suite
