#pragma once
// One runtime thread as the runtime sees it: its number, its state machine,
// its inbox and its open modal tickets. Any thread may post into it; only the
// owner thread takes messages out and waits on modal tickets.
//
// A post that finds the owner asleep on its empty inbox makes it busy
// (ThreadCensus) before the post returns, so WaitIdle() after a post always
// waits for the owner to act; the owner goes idle only once it has marked
// itself asleep, after which any post finds it so (Inbox).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "runtime/base/Export.h"
#include "runtime/thread/Inbox.h"
#include "runtime/thread/Message.h"
#include "runtime/thread/ThreadState.h"
#include "runtime/thread/WakeWord.h"

namespace runtime::detail {

enum class Origin { Started, Adopted };
enum class Delivery { Queued, Dropped };

class TAVRT_API ThreadRecord {
 public:
  // Started threads begin Starting (and busy in the census, which Start()
  // registers); adopted ones begin Running and are never counted.
  ThreadRecord(ThreadNumber number, Origin origin, std::string name);
  ThreadRecord(const ThreadRecord&) = delete;
  ThreadRecord& operator=(const ThreadRecord&) = delete;

  ThreadNumber Number() const { return number_; }
  Origin GetOrigin() const { return origin_; }
  const std::string& Name() const { return name_; }

  // Any thread. Dropped once the thread has ended, and while it does not
  // listen (Listen()). `message` is an EventMessage, a NotifyMessage, an
  // InputMessage or a Message.
  template <class M>
  Delivery Push(M&& message) {
    if (!listening_.load(std::memory_order_acquire)) [[unlikely]] {
      return Delivery::Dropped;
    }
    const Pushed pushed = inbox_.Push(std::forward<M>(message));
    if (pushed == Pushed::Queued && !has_waker_.load(std::memory_order_acquire)) {
      return Delivery::Queued;
    }
    return Delivered(pushed);
  }
  bool Accepting() const;
  // Owner thread: its inbox keeps what is sent from now on. A started thread
  // listens from its start; an adopted one once it reads its inbox, sets a
  // waker or opens a window, so that what is sent to a thread of a program
  // that never reads it does not pile up there.
  // Written once: every post reads the flag.
  void Listen() {
    if (!listening_.load(std::memory_order_relaxed)) listening_.store(true, std::memory_order_release);
  }
  // Any thread: called after each queued message; empty for none.
  void SetWaker(std::function<void()> waker);

  // Owner thread only. An owner that finds its inbox empty spins for a few
  // microseconds (SpinBeforeSleep.h) before it sleeps.
  Message Wait();
  std::optional<Message> Take();
  std::optional<Message> WaitFor(std::chrono::milliseconds timeout);
  std::uint64_t BeginModal();
  int WaitModal(std::uint64_t ticket);

  // Any thread; false when the ticket is unknown or already answered.
  bool AnswerModal(std::uint64_t ticket, int answer);

  // Start-up handshake of a started thread: the new thread waits in
  // AwaitLaunch() until the starter has traced the start and calls Launch(),
  // so that nothing the new thread does is seen before its start. The wait is
  // a few microseconds at most, so the new thread spins before it sleeps.
  void Launch();
  void AwaitLaunch();
  void MarkRunning();  // Starting -> Running, on the new thread

  // Ends the thread, on the owner thread (or on the starter when the thread
  // never ran): later posts are dropped and what is still queued is
  // destroyed, never delivered.
  void End();

 private:
  // Who counts a move in the census: the mover, or the post that woke the
  // owner and counted it busy already.
  enum class Counted { ByMover, ByWaker };
  void MoveTo(ThreadState to, Counted counted = Counted::ByMover);
  // The rarer outcomes of a push: dropped, the owner found asleep, a waker
  // to call.
  Delivery Delivered(Pushed pushed);
  // The owner's sleep on an empty inbox, until a post wakes it or, with a
  // deadline, until that passes; false for the deadline.
  bool Sleep(std::optional<std::chrono::steady_clock::time_point> deadline);

  const ThreadNumber number_;
  const Origin origin_;
  const std::string name_;
  // Whether waker_ is set: read by every post, next to the fields that
  // never change rather than to those the owner writes.
  std::atomic<bool> has_waker_{false};
  std::atomic<bool> listening_;

  Inbox inbox_;
  enum LaunchWord : std::uint32_t { kNotLaunched, kAwaitingLaunch, kLaunched };
  WakeWord launch_;
  // Moved by the owner, and from Modal by an answerer with mutex_ held; the
  // owner is in Modal only with mutex_ held too, so an answerer that sees it
  // there under the lock sees it truly.
  std::atomic<ThreadState> state_;

  mutable std::mutex mutex_;
  // The owner sleeps here for a modal answer.
  std::condition_variable changed_;
  std::unordered_map<std::uint64_t, std::optional<int>> modals_;  // guarded by mutex_
  std::uint64_t modal_waiting_ = 0;                               // guarded by mutex_; 0: none
  // Held while the waker is called or replaced, never with mutex_ held, so a
  // waker that is removed is not running once SetWaker() returns.
  std::mutex waker_mutex_;
  std::function<void()> waker_;  // guarded by waker_mutex_
};

}  // namespace runtime::detail
