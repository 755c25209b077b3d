#pragma once
// The tree window's manager. Its routines share the window's state (TreeState)
// instead of taking arguments; all of them run on the window's thread.
// Operations are implemented where their subsystem lives:
//   treewindow/  Init, Kill, Run(number, request), the control-level rights
//   menu/        the catalogue, the access filter and the folding
//   launch/      TakeAccepted, TakeNewSelection, the launcher, the help commands
//   search/      FindNextEntry, TakeWindowEvent

#include <cstdint>

#include "classlib/ToolbarClass.h"
#include "classlib/WindowManager.h"
#include "runtime/window/Window.h"
#include "tavrix/treewindow/TreeState.h"

namespace tavrix {

class TreeWindow : public classlib::WindowManager {
 public:
  TreeWindow(TreeState& state, runtime::Window& window, classlib::ToolbarClass& toolbar);

  classlib::Level Init() override;
  classlib::Level Kill() override;
  using classlib::WindowManager::Run;
  classlib::Level Run(std::uint16_t number, std::uint8_t request) override;
  classlib::Level TakeAccepted() override;
  classlib::Level TakeNewSelection() override;
  classlib::Level TakeWindowEvent() override;

  // Menu catalogue.
  void BuildMenuTree();
  void AddAdminEntries();
  void AddHelpEntries();
  void AddSeparatorEntry();
  void ColourMenuEntry();
  void AddMenuEntry();
  // Folding.
  void CollapseAll();
  void ExpandAll();
  void ExpandEntries();
  // Launching.
  void LaunchEntry();
  void StartMenuProcedure();
  void StartPolicyTree();
  void FindRunningProcedure();
  void AddRunningProcedure();
  void WakeRunningProcedure();
  void StartHelpProcedure();
  // Search.
  void FindNextEntry();
  // Control-level rights, part of Init.
  void ApplyControlRights();

  TreeState& State() { return state_; }
  runtime::Window& TheWindow() { return window_; }

 protected:
  // The window manager's own Init, Kill and Run(number, request), on which the
  // tree window's operations build and whose levels they hand back unchanged.
  // A manager derived from the tree window may stand another base under it.
  virtual classlib::Level BaseInit() { return classlib::WindowManager::Init(); }
  virtual classlib::Level BaseKill() { return classlib::WindowManager::Kill(); }
  virtual classlib::Level BaseRun(std::uint16_t number, std::uint8_t request) {
    return classlib::WindowManager::Run(number, request);
  }

 private:
  classlib::Level TakeSecurityDefinition();  // Alt+F12

  TreeState& state_;
  runtime::Window& window_;
  classlib::ToolbarClass& toolbar_;
  // Yes answers to the search's question whose posted accepted event has not
  // been handled yet: each such event, and no other search, begins with row 1.
  int first_row_searches_ = 0;
};

}  // namespace tavrix
