#pragma once
// The runtime's display for people: every runtime window as a Qt window on the
// GUI thread. The runtime calls the Display operations on the windows' own
// threads; each call only queues the snapshot or request and wakes the GUI
// thread, which builds and updates the widgets from the snapshots alone. The
// person's input goes back with runtime::PostInput, message answers with
// runtime::AnswerMessage. So no widget is touched off the GUI thread and no
// window state off its own thread.
//
// Construct after QApplication, on the GUI thread (the one that runs it) or on
// another one, without a parent: the display then moves to the GUI thread.
// Destroy it on the GUI thread before QApplication goes. Install it with
// runtime::SetDisplay; keep it alive until the last window has closed. The
// GUI-thread operations below are for hosts and tests.

#include <cstdint>
#include <memory>
#include <vector>

#include <QObject>

#include "runtime/display/Display.h"
#include "runtime/display/NoteQueue.h"

class QMessageBox;

namespace qtdisplay {

class ImageLibrary;
class WindowView;

class QtDisplay final : public QObject, public runtime::Display {
  Q_OBJECT
 public:
  explicit QtDisplay(QObject* parent = nullptr);
  ~QtDisplay() override;

  // runtime::Display; any thread.
  void WindowOpened(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override;
  void WindowChanged(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override;
  void WindowClosed(std::uint64_t window) override;
  void MessageOpened(std::shared_ptr<const runtime::MessageRequest> request) override;
  void MessageClosed(runtime::MessageId id) override;

  // GUI thread.
  ImageLibrary& Images();
  WindowView* View(std::uint64_t window) const;             // nullptr when not open
  std::vector<WindowView*> Views() const;                   // in the order they opened
  QMessageBox* MessageBoxOver(std::uint64_t window) const;  // the open box, if any
  // Shows everything queued so far at once, without waiting for the GUI
  // thread's next turn.
  void Flush();

 signals:
  // A snapshot of the window was applied to its widgets.
  void WindowApplied(quint64 window, quint64 version);
  void WindowGone(quint64 window);
  void MessageShown(quint64 message);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Attach();
  void Queue(runtime::DisplayNote note);
  void Drain();
  class Shower;  // how each note shows here (runtime::NoteShower)
  struct Private;
  std::unique_ptr<Private> private_;
};

}  // namespace qtdisplay
