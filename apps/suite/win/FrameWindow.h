#pragma once
// The suite's frame window on Windows: what the suite's main program shows
// on thread 1, as the Qt frame does on Linux. "Administración" starts
// TreeApp on a new thread each time it is pressed; "Mostrar árbol" posts
// event 99999 to the threads of the tree windows, which brings a hidden tree
// back; the pane lists every notification that thread 1 receives (code 1: a
// tree opened; code 2: a tree hid itself, with the thread it started last).
//
// The frame is a window of the GUI thread, which is also runtime thread 1.
// Its inbox wakes the message loop (runtime::SetInboxWaker posts a message to
// the frame) and is emptied with runtime::TryMessage, so the loop never
// blocks on the runtime. The frame is no runtime window: its buttons are the
// system's own, pressed by their mnemonics through IsDialogMessage.
// Construct, use and destroy on that thread.

#include <windows.h>

#include <atomic>
#include <set>
#include <string>

#include "apps/host/TreeHost.h"
#include "runtime/thread/Message.h"

namespace suitewin {

class FrameWindow final {
 public:
  // `icon` is the window's (the module's tavrix.ico), nullptr for the system's.
  FrameWindow(hostkit::TreeHost& host, HICON icon);
  ~FrameWindow();
  FrameWindow(const FrameWindow&) = delete;
  FrameWindow& operator=(const FrameWindow&) = delete;

  // What the two buttons do.
  void OpenTree();
  void ShowTrees();

  // The threads of the tree windows known to be running.
  std::set<runtime::ThreadNumber> TreeThreads() const;

  HWND Handle() const { return frame_; }
  HWND AdministrationButton() const { return administration_; }
  HWND ShowTreeButton() const { return show_tree_; }
  HWND Notices() const { return notices_; }
  HWND StatusBar() const { return status_; }
  // Whether the person closed the frame, which ends the suite.
  bool Closed() const { return closed_; }

  // The suite's message loop until the frame is closed: the frame's keys
  // (Tab, the mnemonics) go to it first. Once `end` (an event, when given)
  // is set, the frame closes as if the person had closed it.
  void Run(HANDLE end = nullptr);

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Take(UINT message, WPARAM wparam, LPARAM lparam);
  void TakeMessages();
  void Take(const runtime::Message& message);
  void Notice(const std::wstring& text);
  void Status(const std::wstring& text);
  void Layout();

  hostkit::TreeHost& host_;
  HWND frame_ = nullptr;  // owned; its children go with it
  HWND administration_ = nullptr;
  HWND show_tree_ = nullptr;
  HWND caption_ = nullptr;
  HWND notices_ = nullptr;
  HWND status_ = nullptr;
  HFONT font_ = nullptr;                   // owned
  int unit_x_ = 2, unit_y_ = 2;            // a quarter of the font's average width, an eighth of its height
  std::set<runtime::ThreadNumber> trees_;  // started here or announced with code 1
  bool closed_ = false;
  // Set by the waker on a posting thread, cleared here: one wake at a time.
  std::atomic<bool> wake_due_{false};
};

}  // namespace suitewin
