#pragma once
// The tree windows that the tree console keeps track of: the threads on which
// the host started TreeApp, the tree that commands act on (the one opened
// last, or the one `use` chose), and the trees whose window was refused, so
// that the console can say why there is no tree to act on. A tree window is
// the first window of its thread; the windows it opens itself (the security
// definition) come after it.
//
// What each call costs grows with the trees open or running now, never with
// those that have ended before: a tree is found by its thread, and a tree
// that has ended is forgotten but for its thread's number. A state's look at
// every tree (Survey) reads the display's list of the open windows only when
// a window has opened or closed since it was read last.
//
// The console's thread makes every call but NoteRefusal, which the trees'
// threads make; the refusals are guarded by their own lock.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/display/Driver.h"
#include "runtime/display/MessageBox.h"
#include "runtime/display/Snapshot.h"
#include "runtime/thread/Thread.h"
#include "siblings/kvb40/Kvb40.h"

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
  // The message box open over the tree window, or else over another window of
  // its thread; nullptr for none.
  std::shared_ptr<const runtime::MessageRequest> MessageOf(const runtime::WindowSnapshot& tree) const;
  // The tree threads still running, in the order they were started.
  std::vector<runtime::ThreadNumber> Running() const;

  // What the open windows show of the trees, for one state.
  struct Look {
    // The tree window that commands act on; nullptr for none.
    std::shared_ptr<const runtime::WindowSnapshot> target;
    // Every open window but the tree windows, in the order they opened.
    std::vector<std::shared_ptr<const runtime::WindowSnapshot>> others;
    // The threads of every open tree window, in the order they were started.
    std::vector<runtime::ThreadNumber> open;
  };
  // The trees as the open windows show them now, each window at its latest
  // snapshot; forgets, on the way, the trees whose thread has ended without
  // a window.
  Look Survey();

  // Why there is no tree window to act on.
  std::string NoTree() const;
  // Why the tree opened since the last call has no window, when it was
  // refused; empty otherwise. Call once the threads are idle.
  std::string TakeOpenedRefusal();

  // What the system services refused on the calling thread; a refusal of
  // the tree's own procedure is why that thread's tree has no window. Any
  // thread: the services tell it on the thread that asked.
  void NoteRefusal(const kvb40::AccessRefusal& refusal);

 private:
  // Why the tree window of `thread` was refused, in words; nullopt when it
  // was not.
  std::optional<std::string> RefusalOf(runtime::ThreadNumber thread) const;
  // The place of `thread` in live_; nullopt for a thread not there.
  std::optional<std::size_t> PlaceOf(runtime::ThreadNumber thread) const;
  // Reads the display's list of the open windows into the members below.
  void ReadWindows();

  const runtime::Driver& driver_;
  mutable std::mutex refused_mutex_;
  // The refusal of the tree window, by the tree's thread.
  std::unordered_map<runtime::ThreadNumber, kvb40::AccessRefusal> refused_;  // guarded by refused_mutex_
  // Every thread on which the host started TreeApp.
  std::unordered_set<runtime::ThreadNumber> started_;
  // Of those, the ones with a window or a running thread, in the order of
  // their numbers, which is the order they were started.
  std::vector<runtime::ThreadNumber> live_;
  // The tree started last, whether or not it still runs.
  std::optional<runtime::ThreadNumber> last_;
  // The tree opened by the command being carried out.
  std::optional<runtime::ThreadNumber> opened_;
  // Chosen by `use`; none: the tree window opened last.
  std::optional<runtime::ThreadNumber> target_;

  // What the list of the open windows held when it was read last, good
  // while no window has opened or closed since (read_at_, the display's
  // layout then; none: to be read): the id of the tree window of each thread
  // of live_, at its place there (0 for none), and the ids of every other
  // window, in the order they opened. Only ids, so that no snapshot is kept
  // past its time.
  std::optional<std::uint64_t> read_at_;
  std::vector<std::uint64_t> tree_ids_;
  std::vector<std::uint64_t> other_ids_;
};

}  // namespace treeconsole
