#include "siblings/kit/ProcedureWindow.h"

#include <memory>
#include <string>
#include <utility>

#include "runtime/text/Text.h"

namespace siblingkit {

SmallWindowContent ProcedureContent(const ProcedureInfo& info, std::optional<std::string_view> parameter,
                                    std::vector<std::string> buttons) {
  SmallWindowContent content;
  // "Berko:BrwARH" becomes "BERKO$BRWARH".
  content.name = runtime::Upper(info.procedure);
  for (char& c : content.name) {
    if (c == ':') c = '$';
  }
  content.title = std::string(info.procedure);
  content.lines.emplace_back(info.caption);
  if (parameter) content.lines.emplace_back(*parameter);
  content.buttons = std::move(buttons);
  return content;
}

void RunProcedure(RunningProcedures& running, SmallWindowContent content, const SmallWindow::EventHook& hook) {
  // On the heap: the thread's stack may be the runtime's smallest.
  auto window = std::make_unique<SmallWindow>(std::move(content));
  window->Show();
  // Counted only once the window exists, so that a close request posted by
  // the library's KILL always finds a window to close.
  RunningProcedures::Scope scope = running.Enter();
  window->Run(hook);
}

void RunLibraryProcedure(const ProcedureInfo& info, std::optional<std::string_view> parameter) {
  RunProcedure(LibraryProcedures(), ProcedureContent(info, parameter));
}

}  // namespace siblingkit
