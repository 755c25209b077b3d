#pragma once
// One runtime thread as the runtime sees it: its number, its state machine,
// its inbox and its open modal tickets. Any thread may post into it; only the
// owner thread takes messages out and waits on modal tickets.
//
// The record lock guards the state and the inbox together, so that a post
// that finds the owner asleep makes it busy (ThreadCensus) before the post
// returns, and WaitIdle() after a post always waits for the owner to act.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "runtime/thread/Message.h"
#include "runtime/thread/ThreadState.h"

namespace runtime::detail {

enum class Origin { Started, Adopted };
enum class Delivery { Queued, Dropped };

class ThreadRecord {
 public:
  // Started threads begin Starting (and busy in the census, which Start()
  // registers); adopted ones begin Running and are never counted.
  ThreadRecord(ThreadNumber number, Origin origin, std::string name);
  ThreadRecord(const ThreadRecord&) = delete;
  ThreadRecord& operator=(const ThreadRecord&) = delete;

  ThreadNumber Number() const { return number_; }
  Origin GetOrigin() const { return origin_; }
  const std::string& Name() const { return name_; }

  // Any thread. Dropped once the thread has ended.
  Delivery Push(Message message);
  bool Accepting() const;
  // Any thread: called after each queued message; empty for none.
  void SetWaker(std::function<void()> waker);

  // Owner thread only. The owner takes all that is queued under one lock, so
  // that a busy sender and its receiver contend for the lock once per batch.
  Message Wait();
  std::optional<Message> Take();
  std::optional<Message> WaitFor(std::chrono::milliseconds timeout);
  std::uint64_t BeginModal();
  int WaitModal(std::uint64_t ticket);

  // Any thread; false when the ticket is unknown or already answered.
  bool AnswerModal(std::uint64_t ticket, int answer);

  // Start-up handshake of a started thread: the new thread waits in
  // AwaitLaunch() until the starter has traced the start and calls Launch(),
  // so that nothing the new thread does is seen before its start.
  void Launch();
  void AwaitLaunch();
  void MarkRunning();  // Starting -> Running, on the new thread

  // Ends the thread, on the owner thread (or on the starter when the thread
  // never ran): later posts are dropped and what is still queued is
  // destroyed, never delivered.
  void End();

 private:
  void MoveTo(ThreadState to);  // with mutex_ held
  Message Next();               // from taken_, refilled from inbox_ with mutex_ held

  const ThreadNumber number_;
  const Origin origin_;
  const std::string name_;

  mutable std::mutex mutex_;
  // The owner sleeps here: for a message, a modal answer or its launch.
  std::condition_variable wake_;
  ThreadState state_;                                          // guarded by mutex_
  std::deque<Message> inbox_;                                  // guarded by mutex_
  std::unordered_map<std::uint64_t, std::optional<int>> modals_;  // guarded by mutex_
  std::uint64_t modal_waiting_ = 0;                            // guarded by mutex_; 0: none
  bool launched_ = false;                                      // guarded by mutex_
  // Held while the waker is called or replaced, never with mutex_ held, so a
  // waker that is removed is not running once SetWaker() returns.
  std::mutex waker_mutex_;
  std::function<void()> waker_;                                // guarded by waker_mutex_
  std::atomic<bool> has_waker_{false};                         // whether waker_ is set

  // Messages the owner has taken from inbox_ in one go and not yet handed
  // out; always older than anything in inbox_. Owner thread only, no lock.
  std::deque<Message> taken_;
};

}  // namespace runtime::detail
