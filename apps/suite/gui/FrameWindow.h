#pragma once
// The suite's frame window: what the suite's main program shows on thread 1.
// "Administración" starts TreeApp on a new thread each time it is pressed;
// "Mostrar árbol" posts event 99999 to the threads of the tree windows, which
// brings a hidden tree back; the pane lists every notification that thread 1
// receives (code 1: a tree opened; code 2: a tree hid itself, with the thread
// it started last).
//
// The frame lives on the GUI thread, which is also runtime thread 1. Its
// inbox wakes the Qt event loop (runtime::SetInboxWaker) and is emptied with
// runtime::TryMessage, so Qt never blocks on the runtime. Construct, use and
// destroy on that thread.

#include <atomic>
#include <set>

#include <QMainWindow>

#include "apps/host/TreeHost.h"
#include "runtime/thread/Message.h"

class QListWidget;
class QPushButton;

namespace suite {

class FrameWindow final : public QMainWindow {
  Q_OBJECT
 public:
  explicit FrameWindow(hostkit::TreeHost& host);
  ~FrameWindow() override;

  // What the two buttons do.
  void OpenTree();
  void ShowTrees();

  // The threads of the tree windows known to be running.
  std::set<runtime::ThreadNumber> TreeThreads() const;
  QListWidget* Notices() const { return notices_; }
  QPushButton* AdministrationButton() const { return administration_; }
  QPushButton* ShowTreeButton() const { return show_tree_; }

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void TakeMessages();
  void Take(const runtime::Message& message);
  void Notice(const QString& text);

  hostkit::TreeHost& host_;
  QPushButton* administration_;  // owned by the window
  QPushButton* show_tree_;
  QListWidget* notices_;
  std::set<runtime::ThreadNumber> trees_;  // started here or announced with code 1
  // Set by the waker on a posting thread, cleared here: one wake at a time.
  std::atomic<bool> wake_due_{false};
};

}  // namespace suite
