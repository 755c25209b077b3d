#pragma once
// Test help for the native display: the display installed for one test on
// the test's thread (its GUI thread), the module's tree window opened and
// ended through the host kit as the suite opens and ends it, waits with
// deadlines that keep the GUI thread's messages flowing, and readers of what
// the common controls show, asked with their own messages.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "apps/host/Host.h"
#include "apps/host/LinkedModule.h"
#include "display/win32/Win32Display.h"
#include "display/win32/WindowView.h"
#include "runtime/WindowHost.h"
#include "runtime/display/HeadlessDisplay.h"
#include "runtime/thread/Message.h"
#include "runtime/thread/Thread.h"
#include "tavrix/treewindow/TreeState.h"
#include "tavrix/treewindow/TreeWindowDescription.h"

namespace win32test {

inline constexpr std::chrono::milliseconds kDeadline = std::chrono::seconds(10);

// The user ANA of group ADM in application TAVRIX, every key granted, and the
// version that the security question shows.
inline hostkit::Settings ModuleSettings() {
  hostkit::Settings settings;
  settings.user = "ANA";
  settings.application = "TAVRIX";
  settings.group = "ADM";
  settings.suite_version = "2.1";
  return settings;
}

// UTF-8 of a wide text, so that a failure shows it.
inline std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), bytes, nullptr, nullptr);
  return text;
}

inline std::string TextOf(HWND hwnd) {
  wchar_t text[512] = {};
  GetWindowTextW(hwnd, text, 512);
  return Utf8(text);
}

inline std::string ItemText(HWND tree, HTREEITEM item) {
  wchar_t text[512] = {};
  TVITEMW data{};
  data.mask = TVIF_TEXT | TVIF_HANDLE;
  data.hItem = item;
  data.pszText = text;
  data.cchTextMax = 512;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  return Utf8(text);
}

inline bool Expanded(HWND tree, HTREEITEM item) {
  return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// Every item of the tree, depth first, as the person meets them going down.
inline std::vector<HTREEITEM> Items(HWND tree) {
  std::vector<HTREEITEM> items;
  auto walk = [&](auto& self, HTREEITEM first) -> void {
    for (HTREEITEM item = first; item; item = TreeView_GetNextSibling(tree, item)) {
      items.push_back(item);
      self(self, TreeView_GetChild(tree, item));
    }
  };
  walk(walk, TreeView_GetRoot(tree));
  return items;
}

inline HTREEITEM ItemNamed(HWND tree, const std::string& text) {
  for (HTREEITEM item : Items(tree)) {
    if (ItemText(tree, item) == text) return item;
  }
  return nullptr;
}

inline std::string Selected(HWND tree) {
  HTREEITEM item = TreeView_GetSelection(tree);
  return item ? ItemText(tree, item) : std::string();
}

// Alt with `key`, as the keyboard sends it to the window with the focus,
// through the thread's message queue.
inline void PressAlt(HWND to, UINT key) {
  PostMessageW(to, WM_SYSKEYDOWN, key, 1 | (1 << 29));
  PostMessageW(to, WM_SYSKEYUP, key, 1 | (1 << 29) | (1u << 30) | (1u << 31));
}

class Win32DisplayTest : public ::testing::Test {
 protected:
  Win32DisplayTest() { module_host_.UseModule(hostkit::LinkedModule()); }

  void SetUp() override {
    runtime::SetDisplay(&display_);
    module_host_.ApplySettings();
    // Thread 1 hears from the trees; what earlier tests left is not ours.
    while (runtime::TryMessage()) {
    }
  }

  void TearDown() override {
    EXPECT_EQ(hostkit::Shutdown(kDeadline), hostkit::Ended::All);
    Settle();
    while (runtime::TryMessage()) {
    }
    runtime::SetDisplay(nullptr);
  }

  // Waits until the windows' threads have acted on everything sent to them,
  // then shows what they published and lets the windows take their messages.
  void Settle() {
    Pump();  // what the person did, sent on to the windows' threads first
    EXPECT_TRUE(runtime::WaitIdle(kDeadline)) << "a runtime thread stayed busy";
    display_.Flush();
    Pump();
  }
  // The messages waiting for the GUI thread, taken now.
  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  template <class Done>
  bool WaitUntil(Done done) {
    return win32display::PumpMessagesUntil(done, kDeadline);
  }

  // Opens a tree window and returns its view once it is on the screen.
  win32display::WindowView& OpenModuleTree() {
    tree_thread_ = module_host_.OpenTree();
    EXPECT_NE(tree_thread_, runtime::kNoThread);
    Settle();
    win32display::WindowView* view = ViewOf(tree_thread_);
    if (!view) {
      ADD_FAILURE() << "the tree window is not on the screen";
      std::abort();
    }
    return *view;
  }

  // The first window a thread opened that is still open.
  win32display::WindowView* ViewOf(runtime::ThreadNumber thread) {
    for (win32display::WindowView* view : display_.Views()) {
      if (view->Snapshot() && view->Snapshot()->thread == thread) return view;
    }
    return nullptr;
  }

  // The box over `view` once it is on the screen; nullptr after the deadline.
  HWND BoxOver(win32display::WindowView& view) {
    HWND box = nullptr;
    WaitUntil([&] { return (box = display_.MessageBoxOver(view.Id())) != nullptr; });
    return box;
  }
  // Presses the box's button captioned `caption` and waits until the box has gone.
  void Answer(HWND box, const std::string& caption) {
    HWND button = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (TextOf(child) == caption) button = child;
    }
    ASSERT_NE(button, nullptr) << "no button " << caption;
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    Settle();
  }

  win32display::Win32Display display_;
  hostkit::Host module_host_{ModuleSettings()};
  runtime::ThreadNumber tree_thread_ = runtime::kNoThread;
};

// The module's tree window description over a queue of the test's, without
// the module: its loop runs on a thread of its own with a spy of its events
// (tests/runtime/WindowHost.h).
class TreeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { runtime::SetDisplay(&display_); }
  void TearDown() override {
    host_.reset();
    Settle();
    runtime::SetDisplay(nullptr);
  }
  void Settle() {
    Pump();  // what the person did, sent on to the windows' threads first
    EXPECT_TRUE(runtime::WaitIdle(kDeadline)) << "a runtime thread stayed busy";
    display_.Flush();
    Pump();
  }
  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // The window over entries of (text, level), shown.
  win32display::WindowView& OpenOver(const std::vector<std::pair<std::string, int>>& entries,
                                     const runtime::WindowDescription& description = tavrix::TreeWindowDescription()) {
    for (const auto& [text, level] : entries) {
      state_.QPRCQ.Buffer().TEXTO = text;
      state_.QPRCQ.Buffer().LEVEL = level;
      state_.QPRCQ.Add();
    }
    host_ = std::make_unique<runtime::testing_support::WindowHost>(description, tavrix::TreeWindowBindings(state_));
    EXPECT_TRUE(host_->Opened());
    Settle();
    win32display::WindowView* view = display_.View(host_->Id());
    if (!view) {
      ADD_FAILURE() << "the window has no view";
      std::abort();
    }
    return *view;
  }

  win32display::Win32Display display_;
  tavrix::TreeState state_;  // the window's thread's once the window is open
  std::unique_ptr<runtime::testing_support::WindowHost> host_;
};

}  // namespace win32test
