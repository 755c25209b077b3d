#include "runtime/thread/Inbox.h"

#include <cstring>
#include <memory>
#include <thread>
#include <utility>

#include "runtime/base/Fatal.h"
#include "runtime/thread/SpinBeforeSleep.h"
#include "runtime/thread/ThreadCensus.h"

namespace runtime::detail {

namespace {

// A wait for another thread that is a few instructions from done: spin
// first, then let the processor go, since that thread may have lost it.
void Backoff(int& round) {
  if (++round < 64) {
    CpuRelax();
  } else {
    std::this_thread::yield();
  }
}

}  // namespace

Inbox::Inbox(CountsBusy counts)
    : tail_(0), counts_busy_(counts), tail_block_(new Block()), head_block_(tail_block_.load()) {}

void Inbox::CountWaking(std::uint64_t tail) const {
  if ((tail & kSleeping) != 0 && counts_busy_ == CountsBusy::Yes) ThreadCensus::Get().BecameBusy();
}

void Inbox::UncountWaking(std::uint64_t tail) const {
  if ((tail & kSleeping) != 0 && counts_busy_ == CountsBusy::Yes) ThreadCensus::Get().BecameIdle();
}

Inbox::~Inbox() {
  if (head_block_ != nullptr) Close();
  // A push that lost its race for a block's last slot may have given its
  // spare back after Close().
  delete spare_.load(std::memory_order_acquire);
}

void Inbox::ReadInput(const Slot& slot, Message& into) {
  InputMessage* input = nullptr;
  std::memcpy(&input, slot.words, sizeof input);
  std::unique_ptr<InputMessage> held(input);
  into = std::move(*held);
}

void Inbox::Discard(const Slot& slot, std::uint32_t stamp) {
  if (static_cast<Kind>(stamp & 3u) != kInput) return;
  InputMessage* input = nullptr;
  std::memcpy(&input, slot.words, sizeof input);
  delete input;
}

Inbox::Block* Inbox::TakeBlock() {
  Block* block = spare_.exchange(nullptr, std::memory_order_acquire);
  return block != nullptr ? block : new Block();
}

void Inbox::GiveBack(Block* block) {
  block->next.store(nullptr, std::memory_order_relaxed);
  Block* none = nullptr;
  if (!spare_.compare_exchange_strong(none, block, std::memory_order_release, std::memory_order_relaxed)) {
    delete block;
  }
}

[[gnu::always_inline]] inline Inbox::Claim Inbox::ClaimSlot() {
  std::uint64_t tail = tail_.load(std::memory_order_acquire);
  // Read after the tail: while the compare-and-swap below succeeds, the tail
  // has not left this block, so the block is still the tail's.
  Block* block = tail_block_.load(std::memory_order_acquire);
  for (;;) {
    const std::uint64_t position = PositionOf(tail);
    const std::uint32_t offset = OffsetOf(position);
    if ((tail & kClosed) != 0) return {nullptr, position, Pushed::Dropped};
    if (offset + 1 >= kSlots) return ClaimLastSlotOrWait(tail, block);
    // Claiming a place also takes the sleeping flag: whoever clears it wakes.
    CountWaking(tail);
    const std::uint64_t claimed = tail;
    if (tail_.compare_exchange_weak(tail, (tail + kOnePosition) & ~kSleeping, std::memory_order_acq_rel,
                                    std::memory_order_acquire)) {
      if (offset % kSlotsPerLine == 0 && offset + kSlotsAhead < kSlots) {
        PrefetchForWrite(&block->slots[offset + kSlotsAhead]);
      }
      return {&block->slots[offset], position, (tail & kSleeping) != 0 ? Pushed::QueuedForSleeper : Pushed::Queued};
    }
    UncountWaking(claimed);
    block = tail_block_.load(std::memory_order_acquire);
  }
}

Inbox::Claim Inbox::ClaimLastSlotOrWait(std::uint64_t& tail, Block*& block) {
  // Made ready before this push takes the last slot of a block, so that the
  // others wait only for three stores while it links the next block in.
  Block* next_block = nullptr;
  int round = 0;
  for (;;) {
    const std::uint64_t position = PositionOf(tail);
    const std::uint32_t offset = OffsetOf(position);
    if ((tail & kClosed) != 0) {
      delete next_block;
      return {nullptr, position, Pushed::Dropped};
    }
    if (offset == kSlots) {
      // Another push is linking the next block in.
      Backoff(round);
      tail = tail_.load(std::memory_order_acquire);
      block = tail_block_.load(std::memory_order_acquire);
      continue;
    }
    if (offset + 1 < kSlots) {
      // Others took the last slot meanwhile; this push claims an ordinary one.
      if (next_block != nullptr) GiveBack(next_block);
      return ClaimSlot();
    }
    if (next_block == nullptr) next_block = TakeBlock();
    CountWaking(tail);
    const std::uint64_t claimed = tail;
    if (!tail_.compare_exchange_weak(tail, (tail + kOnePosition) & ~kSleeping, std::memory_order_acq_rel,
                                     std::memory_order_acquire)) {
      UncountWaking(claimed);
      block = tail_block_.load(std::memory_order_acquire);
      continue;
    }
    for (std::uint32_t ahead = 0; ahead < kSlotsAhead; ahead += kSlotsPerLine) {
      PrefetchForWrite(&next_block->slots[ahead]);
    }
    // The link first: once the tail has moved on, a Close() may free every
    // block except the one still holding this push's slot.
    block->next.store(next_block, std::memory_order_release);
    tail_block_.store(next_block, std::memory_order_release);
    tail_.fetch_add(kOnePosition, std::memory_order_release);
    return {&block->slots[offset], position, (tail & kSleeping) != 0 ? Pushed::QueuedForSleeper : Pushed::Queued};
  }
}

Pushed Inbox::PushWordsSlowly(Kind kind, std::int32_t a, std::int32_t b, std::int32_t c) {
  const Claim claim = ClaimSlot();
  if (claim.slot == nullptr) return Pushed::Dropped;
  Write(*claim.slot, claim.position, kind, a, b, c);
  return claim.pushed;
}

Pushed Inbox::Push(InputMessage&& message) {
  // Moved to the heap before a place is claimed: nothing may fail between
  // the claim and the write, or the owner would wait for the slot forever.
  auto held = std::make_unique<InputMessage>(std::move(message));
  const Claim claim = ClaimSlot();
  if (claim.slot == nullptr) {
    message = std::move(*held);
    return Pushed::Dropped;
  }
  InputMessage* input = held.release();
  std::memcpy(claim.slot->words, &input, sizeof input);
  claim.slot->stamp.store(Stamp(claim.position, kInput), std::memory_order_release);
  return claim.pushed;
}

Pushed Inbox::Push(Message&& message) {
  return std::visit([this](auto&& held) { return Push(std::move(held)); }, std::move(message));
}

void Inbox::Wake() {
  wake_.Store(1);
  wake_.WakeOne();
}

bool Inbox::Closed() const { return (tail_.load(std::memory_order_acquire) & kClosed) != 0; }

std::uint32_t Inbox::AwaitHead(const Slot*& slot) {
  slot = &head_block_->slots[OffsetOf(head_)];
  int round = 0;
  // The place is claimed; its pusher may not have written it yet.
  std::uint32_t stamp = slot->stamp.load(std::memory_order_acquire);
  while (!Holds(stamp, head_)) {
    Backoff(round);
    stamp = slot->stamp.load(std::memory_order_acquire);
  }
  return stamp;
}

void Inbox::EnterNextBlock() {
  // The pusher of the last slot linked the next block before writing it.
  Block* next = head_block_->next.load(std::memory_order_acquire);
  if (next == nullptr) Fatal("inbox: a full block without a successor");
  GiveBack(head_block_);
  head_block_ = next;
  ++head_;
}

bool Inbox::Spin(std::chrono::nanoseconds spin) const {
  const Slot& slot = head_block_->slots[OffsetOf(head_)];
  auto written = [&] { return Holds(slot.stamp.load(std::memory_order_acquire), head_); };
  if (written()) return true;
  if (spin <= std::chrono::nanoseconds::zero()) return false;
  const auto until = std::chrono::steady_clock::now() + spin;
  for (;;) {
    for (int i = 0; i < 32; ++i) {
      if (written()) return true;
      CpuRelax();
    }
    if (std::chrono::steady_clock::now() >= until) return false;
  }
}

bool Inbox::BeginSleep() {
  // Only an open inbox with nothing claimed past the head may sleep.
  std::uint64_t empty = head_ << kFlagBits;
  return tail_.compare_exchange_strong(empty, empty | kSleeping, std::memory_order_acq_rel, std::memory_order_acquire);
}

void Inbox::AwaitWake() {
  while (wake_.Load() == 0) wake_.Wait(0);
  wake_.Store(0);
}

bool Inbox::AwaitWakeUntil(std::chrono::steady_clock::time_point deadline) {
  while (wake_.Load() == 0) {
    if (!wake_.WaitUntil(0, deadline)) {
      if (wake_.Load() == 0) return false;
      break;
    }
  }
  wake_.Store(0);
  return true;
}

bool Inbox::CancelSleep() {
  std::uint64_t sleeping = (head_ << kFlagBits) | kSleeping;
  return tail_.compare_exchange_strong(sleeping, head_ << kFlagBits, std::memory_order_acq_rel,
                                       std::memory_order_acquire);
}

void Inbox::Close() {
  std::uint64_t tail = tail_.fetch_or(kClosed, std::memory_order_acq_rel);
  int round = 0;
  // A push that took a block's last slot has yet to move the tail past the
  // lap's end; no other push can claim a place from now on.
  while (OffsetOf(PositionOf(tail)) == kSlots) {
    Backoff(round);
    tail = tail_.load(std::memory_order_acquire);
  }
  // Destroyed, never delivered: an input owns heap text.
  const std::uint64_t end = PositionOf(tail);
  while (head_ != end) {
    const Slot* slot = nullptr;
    const std::uint32_t stamp = AwaitHead(slot);
    Discard(*slot, stamp);
    if (OffsetOf(++head_) == kSlots) EnterNextBlock();
  }
  delete head_block_;
  head_block_ = nullptr;
  delete spare_.exchange(nullptr, std::memory_order_acquire);
}

}  // namespace runtime::detail
