#include "runtime/thread/ThreadRecord.h"

#include <algorithm>
#include <utility>

#include "runtime/base/Fatal.h"
#include "runtime/thread/SpinBeforeSleep.h"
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
      listening_(origin == Origin::Started),
      inbox_(origin == Origin::Started ? CountsBusy::Yes : CountsBusy::No),
      state_(origin == Origin::Started ? ThreadState::Starting : ThreadState::Running) {}

void ThreadRecord::MoveTo(ThreadState to, Counted counted) {
  const ThreadState from = state_.load(std::memory_order_relaxed);
  CheckTransition(number_, from, to);
  state_.store(to, std::memory_order_relaxed);
  if (origin_ != Origin::Started || counted == Counted::ByWaker) return;
  const Activity before = ActivityOf(from);
  const Activity after = ActivityOf(to);
  if (before == Activity::Busy && after != Activity::Busy) ThreadCensus::Get().BecameIdle();
  if (before != Activity::Busy && after == Activity::Busy) ThreadCensus::Get().BecameBusy();
}

Delivery ThreadRecord::Delivered(Pushed pushed) {
  // Receiver gone, drop the message.
  if (pushed == Pushed::Dropped) return Delivery::Dropped;
  // The inbox counted the owner busy again before it let the flag go.
  if (pushed == Pushed::QueuedForSleeper) inbox_.Wake();
  // Otherwise the owner is awake and will find it; a modal owner stays idle
  // and finds it after its answer. A loop of the owner's own is told.
  if (has_waker_.load(std::memory_order_acquire)) {
    std::lock_guard lock(waker_mutex_);
    if (waker_) waker_();
  }
  return Delivery::Queued;
}

void ThreadRecord::SetWaker(std::function<void()> waker) {
  Listen();
  std::lock_guard lock(waker_mutex_);
  waker_ = std::move(waker);
  has_waker_.store(static_cast<bool>(waker_), std::memory_order_release);
}

bool ThreadRecord::Accepting() const { return listening_.load(std::memory_order_acquire) && !inbox_.Closed(); }

bool ThreadRecord::Sleep(std::optional<std::chrono::steady_clock::time_point> deadline) {
  // Idle only once asleep, so that a post from now on finds the owner asleep
  // and counts it busy again; that count may come before this one.
  MoveTo(ThreadState::Waiting);
  if (!deadline) {
    inbox_.AwaitWake();
  } else if (!inbox_.AwaitWakeUntil(*deadline)) {
    if (inbox_.CancelSleep()) {
      MoveTo(ThreadState::Running);
      return false;
    }
    // A post found us asleep as the deadline passed; its wake is on the way.
    inbox_.AwaitWake();
  }
  MoveTo(ThreadState::Running, Counted::ByWaker);
  return true;
}

Message ThreadRecord::Wait() {
  Listen();
  Message message;
  for (;;) {
    if (inbox_.Take(message)) return message;
    if (inbox_.Spin(SpinBeforeSleep())) continue;
    if (inbox_.BeginSleep()) Sleep(std::nullopt);
  }
}

std::optional<Message> ThreadRecord::Take() {
  Listen();
  return inbox_.Take();
}

std::optional<Message> ThreadRecord::WaitFor(std::chrono::milliseconds timeout) {
  Listen();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  Message message;
  for (;;) {
    if (inbox_.Take(message)) return message;
    const auto left = deadline - std::chrono::steady_clock::now();
    if (inbox_.Spin(std::min<std::chrono::nanoseconds>(SpinBeforeSleep(), left))) continue;
    if (inbox_.BeginSleep() && !Sleep(deadline)) return std::nullopt;
  }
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
    changed_.wait(lock, [&] { return modals_[ticket].has_value(); });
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
    if (state_.load(std::memory_order_relaxed) == ThreadState::Modal && modal_waiting_ == ticket) {
      MoveTo(ThreadState::Running);
      wake = true;
    }
  }
  if (wake) changed_.notify_one();
  return true;
}

void ThreadRecord::Launch() {
  if (launch_.Exchange(kLaunched) == kAwaitingLaunch) launch_.WakeOne();
}

void ThreadRecord::AwaitLaunch() {
  const auto until = std::chrono::steady_clock::now() + SpinBeforeSleep();
  while (launch_.Load() != kLaunched) {
    if (std::chrono::steady_clock::now() < until) {
      CpuRelax();
    } else if (launch_.CompareExchange(kNotLaunched, kAwaitingLaunch) || launch_.Load() == kAwaitingLaunch) {
      launch_.Wait(kAwaitingLaunch);
    }
  }
}

void ThreadRecord::MarkRunning() { MoveTo(ThreadState::Running); }

void ThreadRecord::End() {
  inbox_.Close();
  std::lock_guard lock(mutex_);
  MoveTo(ThreadState::Ended);
  modals_.clear();
}

}  // namespace runtime::detail
