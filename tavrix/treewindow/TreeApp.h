#pragma once
// One administration tree window, on the calling thread, until the person
// closes it: its own state, window and manager, released before it returns,
// and the manager's level left in GLOBALRESPONSE. TreeApp runs it with
// TreeWindow; a manager derived from TreeWindow may take its place, built
// from the state, the window, the toolbar and `arguments`.

#include <cstdint>
#include <memory>
#include <utility>

#include "classlib/ToolbarClass.h"
#include "runtime/window/Window.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/treewindow/TreeState.h"
#include "tavrix/treewindow/TreeWindow.h"
#include "tavrix/treewindow/TreeWindowDescription.h"

namespace tavrix {

template <class Manager = TreeWindow, class... Arguments>
void RunTreeWindow(Arguments&&... arguments) {
  auto state = std::make_unique<TreeState>();
  // Opened, not yet shown: the manager's initialisation shows it once the
  // user's right to it has been checked.
  auto window = std::make_unique<runtime::Window>(TreeWindowDescription(), TreeWindowBindings(*state));
  auto toolbar = std::make_unique<classlib::ToolbarClass>();
  auto manager = std::make_unique<Manager>(*state, *window, *toolbar, std::forward<Arguments>(arguments)...);

  const classlib::Level level = manager->Run();
  rq40::GLOBALRESPONSE = static_cast<std::uint8_t>(level);

  // The manager holds the toolbar and the window; it goes first.
  manager.reset();
  toolbar.reset();
  window.reset();
  state->KVBQUEUECMP.Free();
  state->KVBQUEUECTL.Free();
  state->QPRCQ.Free();
  state.reset();
}

}  // namespace tavrix
