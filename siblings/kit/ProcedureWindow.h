#pragma once
// What every procedure of the sibling libraries does when it is started: it
// opens a small window of its own that names it (its procedure name as the
// title, the caption of its tree entry below, and the text it was started
// with, if any), and runs it until the person closes it. Runs on the
// procedure's own thread and keeps to a small stack, since some procedures are
// started with very little.

#include <optional>
#include <string_view>
#include <vector>

#include "siblings/kit/RunningProcedures.h"
#include "siblings/kit/SmallWindow.h"

namespace siblingkit {

struct ProcedureInfo {
  std::string_view procedure;  // "Berko:BrwARH"
  std::string_view caption;    // the tree entry's caption, ISO 8859-1
};

// The window's content: title the procedure, first line the caption, second
// line the text parameter when there is one; buttons of the procedure's own
// before the close button.
SmallWindowContent ProcedureContent(const ProcedureInfo& info, std::optional<std::string_view> parameter = std::nullopt,
                                    std::vector<std::string> buttons = {});

// Opens the window on the calling thread and runs it until it is closed,
// counted among the library's running procedures while it is on the screen.
void RunProcedure(RunningProcedures& running, SmallWindowContent content, const SmallWindow::EventHook& hook = {});

// The plain procedure of a library: its window with the content of `info`,
// among the library's own running procedures.
void RunLibraryProcedure(const ProcedureInfo& info, std::optional<std::string_view> parameter = std::nullopt);

}  // namespace siblingkit
