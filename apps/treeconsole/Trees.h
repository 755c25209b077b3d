#pragma once
// The tree windows that the tree console keeps track of: the threads on which
// the host started TreeApp, the tree that commands act on (the one opened
// last, or the one `use` chose), and the trees whose window was refused, so
// that the console can say why there is no tree to act on. A tree window is
// the first window of its thread; the windows it opens itself (the security
// definition) come after it.
//
// The console's thread makes every call but NoteAccessCheck, which the
// tracing threads make; the refusals are guarded by their own lock.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Driver.h"
#include "runtime/display/MessageBox.h"
#include "runtime/display/Snapshot.h"
#include "runtime/thread/Thread.h"
#include "runtime/trace/Trace.h"

namespace treeconsole {

class Trees {
 public:
  explicit Trees(const runtime::Driver& driver);

  // The host started TreeApp on `thread`: later commands act on its tree.
  void Opened(runtime::ThreadNumber thread);
  // Later commands act on the tree window of `thread`, whatever opens after.
  void Use(runtime::ThreadNumber thread);

  // The thread whose tree window commands act on; nullopt for none.
  std::optional<runtime::ThreadNumber> Target() const;
  // The tree window of `thread`; nullptr when the host started no tree there
  // or its window is not open.
  std::shared_ptr<const runtime::WindowSnapshot> TreeOf(runtime::ThreadNumber thread) const;
  // Whether `window` is the tree window of a tree's thread.
  bool IsTree(const runtime::WindowSnapshot& window) const;
  // The message box open over the tree window, or else over another window of
  // its thread; nullptr for none.
  std::shared_ptr<const runtime::MessageRequest> MessageOf(const runtime::WindowSnapshot& tree) const;
  // The threads of every open tree window, in the order they were opened.
  std::vector<runtime::ThreadNumber> Open() const;
  // The tree threads still running, in the order they were started.
  std::vector<runtime::ThreadNumber> Running() const;

  // Why there is no tree window to act on.
  std::string NoTree() const;
  // Why the tree opened since the last call has no window, when it was
  // refused; empty otherwise. Call once the threads are idle.
  std::string TakeOpenedRefusal();

  // Who was refused the tree window on the calling thread, by the access
  // check it made; any thread.
  void NoteAccessCheck(const runtime::TraceEvent& event);

 private:
  std::optional<std::string> RefusedTo(runtime::ThreadNumber thread) const;

  const runtime::Driver& driver_;
  mutable std::mutex refused_mutex_;
  // The user whose access check refused the tree window, by the tree's thread.
  std::map<runtime::ThreadNumber, std::string> refused_;  // guarded by refused_mutex_
  // Threads on which the host started TreeApp, in order.
  std::vector<runtime::ThreadNumber> tree_threads_;
  // The tree opened by the command being carried out.
  std::optional<runtime::ThreadNumber> opened_;
  // Chosen by `use`; none: the tree window opened last.
  std::optional<runtime::ThreadNumber> target_;
};

}  // namespace treeconsole
