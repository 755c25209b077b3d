#include "runtime/thread/ThreadRecord.h"

#include <atomic>
#include <utility>

#include "runtime/thread/Fatal.h"
#include "runtime/thread/ThreadCensus.h"

namespace runtime::detail {

namespace {

// Tickets are unique in the process, so a stale ticket never answers a new box.
std::atomic<std::uint64_t> next_ticket{1};

}  // namespace

ThreadRecord::ThreadRecord(ThreadNumber number, Origin origin, std::string name)
    : number_(number),
      origin_(origin),
      name_(std::move(name)),
      state_(origin == Origin::Started ? ThreadState::Starting : ThreadState::Running) {}

void ThreadRecord::MoveTo(ThreadState to) {
  CheckTransition(number_, state_, to);
  Activity before = ActivityOf(state_);
  state_ = to;
  if (origin_ != Origin::Started) return;
  Activity after = ActivityOf(to);
  if (before == Activity::Busy && after != Activity::Busy) ThreadCensus::Get().BecameIdle();
  if (before != Activity::Busy && after == Activity::Busy) ThreadCensus::Get().BecameBusy();
}

Delivery ThreadRecord::Push(Message message) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    // Receiver gone, drop the message.
    if (state_ == ThreadState::Ended) return Delivery::Dropped;
    inbox_.push_back(std::move(message));
    if (state_ == ThreadState::Waiting) {
      // Busy again before the post returns; a modal owner stays idle and finds
      // the message after its answer.
      MoveTo(ThreadState::Running);
      wake = true;
    }
  }
  if (wake) wake_.notify_one();
  // Only threads with a loop of their own have a waker; the rest skip the lock.
  if (has_waker_.load(std::memory_order_acquire)) {
    std::lock_guard lock(waker_mutex_);
    if (waker_) waker_();
  }
  return Delivery::Queued;
}

void ThreadRecord::SetWaker(std::function<void()> waker) {
  std::lock_guard lock(waker_mutex_);
  waker_ = std::move(waker);
  has_waker_.store(static_cast<bool>(waker_), std::memory_order_release);
}

bool ThreadRecord::Accepting() const {
  std::lock_guard lock(mutex_);
  return state_ != ThreadState::Ended;
}

Message ThreadRecord::Next() {
  if (taken_.empty()) taken_.swap(inbox_);
  Message message = std::move(taken_.front());
  taken_.pop_front();
  return message;
}

Message ThreadRecord::Wait() {
  if (!taken_.empty()) return Next();
  std::unique_lock lock(mutex_);
  if (inbox_.empty()) {
    MoveTo(ThreadState::Waiting);
    // The poster moves us back to Running before it wakes us.
    wake_.wait(lock, [this] { return !inbox_.empty(); });
  }
  return Next();
}

std::optional<Message> ThreadRecord::Take() {
  if (!taken_.empty()) return Next();
  std::lock_guard lock(mutex_);
  if (inbox_.empty()) return std::nullopt;
  return Next();
}

std::optional<Message> ThreadRecord::WaitFor(std::chrono::milliseconds timeout) {
  if (!taken_.empty()) return Next();
  std::unique_lock lock(mutex_);
  if (inbox_.empty()) {
    MoveTo(ThreadState::Waiting);
    if (!wake_.wait_for(lock, timeout, [this] { return !inbox_.empty(); })) {
      MoveTo(ThreadState::Running);
      return std::nullopt;
    }
  }
  return Next();
}

std::uint64_t ThreadRecord::BeginModal() {
  std::uint64_t ticket = next_ticket.fetch_add(1);
  std::lock_guard lock(mutex_);
  modals_.emplace(ticket, std::nullopt);
  return ticket;
}

int ThreadRecord::WaitModal(std::uint64_t ticket) {
  std::unique_lock lock(mutex_);
  if (modals_.count(ticket) == 0) Fatal("WaitModal on a ticket this thread does not hold");
  if (!modals_[ticket].has_value()) {
    MoveTo(ThreadState::Modal);
    modal_waiting_ = ticket;
    // The answerer moves us back to Running before it wakes us.
    wake_.wait(lock, [&] { return modals_[ticket].has_value(); });
    modal_waiting_ = 0;
  }
  int answer = *modals_[ticket];
  modals_.erase(ticket);
  return answer;
}

bool ThreadRecord::AnswerModal(std::uint64_t ticket, int answer) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    auto it = modals_.find(ticket);
    if (it == modals_.end() || it->second.has_value()) return false;
    it->second = answer;
    if (state_ == ThreadState::Modal && modal_waiting_ == ticket) {
      MoveTo(ThreadState::Running);
      wake = true;
    }
  }
  if (wake) wake_.notify_one();
  return true;
}

void ThreadRecord::Launch() {
  {
    std::lock_guard lock(mutex_);
    launched_ = true;
  }
  wake_.notify_one();
}

void ThreadRecord::AwaitLaunch() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return launched_; });
}

void ThreadRecord::MarkRunning() {
  std::lock_guard lock(mutex_);
  MoveTo(ThreadState::Running);
}

void ThreadRecord::End() {
  std::deque<Message> undelivered;
  {
    std::lock_guard lock(mutex_);
    MoveTo(ThreadState::Ended);
    undelivered.swap(inbox_);
    modals_.clear();
  }
  taken_.clear();
  // Destroyed here, outside the lock: a message may own heap text.
}

}  // namespace runtime::detail
