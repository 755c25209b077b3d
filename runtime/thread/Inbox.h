#pragma once
// A thread's inbox: any thread pushes, only the owner takes, in the order in
// which the pushes claimed their places. A push takes no lock and costs one
// compare-and-swap on the inbox's tail when the owner is awake; it asks the
// system to wake the owner only when the owner sleeps.
//
// Messages live in blocks of 16-byte slots that are linked as the inbox
// grows; the owner hands an emptied block back for the next one, so a steady
// flow allocates nothing. Events and notifications are held in the slot
// itself, four to a cache line, so that a stream of posts moves few lines
// between processors; input from a display, rare by comparison, is held on
// the heap. The owner only reads slots: each slot is stamped with the
// position of the message in it, so nothing has to be cleared for the next
// round. A push asks for the lines a few posts ahead of it in advance: its
// compare-and-swap waits until its earlier writes own their lines, and a
// line asked for early is owned by the time it is written.
//
// The tail word holds the position of the next free slot and two flags: the
// owner is asleep, the inbox is closed. Because the owner goes to sleep with
// a compare-and-swap on that same word, a push either sees it asleep (and
// must wake it) or is seen by it before it sleeps; no wake can be lost and no
// post to an awake owner pays for one.
//
// The owner is the one thread that takes, sleeps and closes. Everything else
// here is for any thread.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "runtime/base/Export.h"
#include "runtime/thread/Message.h"
#include "runtime/thread/WakeWord.h"

namespace runtime::detail {

// Whether the owner is one whose busy time the thread census counts: a push
// that wakes such an owner counts it busy before it clears the sleeping flag.
enum class CountsBusy { No, Yes };

enum class Pushed {
  Queued,
  // Queued, and the owner was asleep: the caller now owes it one Wake().
  QueuedForSleeper,
  Dropped,  // closed: the message was not taken
};

class TAVRT_API Inbox {
 public:
  explicit Inbox(CountsBusy counts = CountsBusy::No);
  ~Inbox();
  Inbox(const Inbox&) = delete;
  Inbox& operator=(const Inbox&) = delete;

  // Any thread. On Dropped the message is left untouched with the caller.
  Pushed Push(const EventMessage& message) { return PushWords(kEvent, message.event, message.control, message.from); }
  Pushed Push(const NotifyMessage& message) {
    return PushWords(kNotify, static_cast<std::int32_t>(message.code), message.parameter, message.from);
  }
  Pushed Push(InputMessage&& message);
  Pushed Push(Message&& message);
  // After QueuedForSleeper: lets the sleeping owner go.
  void Wake();
  bool Closed() const;

  // Owner only. The oldest message, or nothing when none has been written
  // (a push still writing its message has not returned yet).
  std::optional<Message> Take() {
    Message message;
    if (!Take(message)) return std::nullopt;
    return message;
  }
  // The same into `into`; false, leaving it alone, when there is none.
  // The tail is not read here: while messages stream in, its line stays with
  // the pushers.
  bool Take(Message& into) {
    const Slot& slot = head_block_->slots[OffsetOf(head_)];
    const std::uint32_t stamp = slot.stamp.load(std::memory_order_acquire);
    if (!Holds(stamp, head_)) return false;
    Read(slot, stamp, into);
    if (OffsetOf(++head_) == kSlots) EnterNextBlock();
    return true;
  }
  // Looks for a message for up to `spin`; true as soon as one is there.
  bool Spin(std::chrono::nanoseconds spin) const;
  // Marks the owner asleep if the inbox is still empty; false when a message
  // came first.
  bool BeginSleep();
  // Sleeps until the push that found the owner asleep calls Wake().
  void AwaitWake();
  // The same, until `deadline`; false when it passed first (still asleep).
  bool AwaitWakeUntil(std::chrono::steady_clock::time_point deadline);
  // Withdraws the sleep after a deadline; false when a push has already
  // found the owner asleep, which then must AwaitWake() for it.
  bool CancelSleep();
  // Later pushes are dropped; what is queued is destroyed here, and the
  // memory of the inbox is given back.
  void Close();

 private:
  static constexpr std::uint64_t kSleeping = 1;
  static constexpr std::uint64_t kClosed = 2;
  static constexpr int kFlagBits = 2;
  static constexpr std::uint64_t kOnePosition = std::uint64_t{1} << kFlagBits;
  // Positions come in laps of kLap; the last position of a lap is no slot but
  // marks the moment when the pusher that took the lap's last slot links the
  // next block in.
  static constexpr std::uint32_t kLap = 128;
  static constexpr std::uint32_t kSlots = kLap - 1;

  enum Kind : std::uint32_t { kEvent = 0, kNotify = 1, kInput = 2 };
  struct alignas(16) Slot {
    // Three words of an event or a notification, or the address of an input.
    std::uint32_t words[3];
    // Stamp(position, kind) once the message at `position` is written.
    std::atomic<std::uint32_t> stamp{0};
  };
  struct TAVRT_API Block {
    Slot slots[kSlots];
    std::atomic<Block*> next{nullptr};
  };
  static_assert(sizeof(Slot) == 16);
  static constexpr std::uint32_t kSlotsPerLine = 64 / sizeof(Slot);
  // How far ahead a push asks for the line it will write: far enough that
  // the line is owned when the push gets there, which takes a few hundred
  // nanoseconds when another processor read it last.
  static constexpr std::uint32_t kSlotsAhead = 8 * kSlotsPerLine;

  // Low bits: the kind; then a bit that is never 0 in a stamp; then the low
  // 29 bits of the position, which tell this round's message from the last.
  // They are enough: an emptied block is linked in again at the next block
  // boundary or freed, and a new block starts with no stamp at all.
  static std::uint32_t Stamp(std::uint64_t position, Kind kind) {
    return static_cast<std::uint32_t>(position << 3) | 4u | kind;
  }
  static bool Holds(std::uint32_t stamp, std::uint64_t position) {
    return (stamp & ~3u) == (static_cast<std::uint32_t>(position << 3) | 4u);
  }
  static void Read(const Slot& slot, std::uint32_t stamp, Message& into) {
    const auto word = [&](int i) { return static_cast<std::int32_t>(slot.words[i]); };
    if ((stamp & 3u) == kEvent) {
      into = EventMessage{word(0), word(1), word(2)};
    } else if ((stamp & 3u) == kNotify) {
      into = NotifyMessage{slot.words[0], word(1), word(2)};
    } else {
      ReadInput(slot, into);
    }
  }
  static void ReadInput(const Slot& slot, Message& into);
  static void Discard(const Slot& slot, std::uint32_t stamp);

  static std::uint64_t PositionOf(std::uint64_t tail) { return tail >> kFlagBits; }
  static std::uint32_t OffsetOf(std::uint64_t position) { return static_cast<std::uint32_t>(position % kLap); }
  // A claimed slot, or none when the inbox is closed.
  struct TAVRT_API Claim {
    Slot* slot;
    std::uint64_t position;
    Pushed pushed;
  };
  Claim ClaimSlot();
  Claim ClaimLastSlotOrWait(std::uint64_t& tail, Block*& block);
  // Inline for the common case, an open inbox with an awake owner whose tail
  // is inside a block and not moved by another push meanwhile; the rest goes
  // to PushWordsSlowly.
  Pushed PushWords(Kind kind, std::int32_t a, std::int32_t b, std::int32_t c) {
    std::uint64_t tail = tail_.load(std::memory_order_acquire);
    // Read after the tail: while the compare-and-swap below succeeds, the
    // tail has not left this block, so the block is still the tail's.
    Block* block = tail_block_.load(std::memory_order_acquire);
    const std::uint32_t offset = OffsetOf(PositionOf(tail));
    if ((tail & (kClosed | kSleeping)) != 0 || offset + 1 >= kSlots ||
        !tail_.compare_exchange_weak(tail, tail + kOnePosition, std::memory_order_acq_rel, std::memory_order_acquire))
        [[unlikely]] {
      return PushWordsSlowly(kind, a, b, c);
    }
    if (offset % kSlotsPerLine == 0 && offset + kSlotsAhead < kSlots) {
      PrefetchForWrite(&block->slots[offset + kSlotsAhead]);
    }
    Write(block->slots[offset], PositionOf(tail), kind, a, b, c);
    return Pushed::Queued;
  }
  Pushed PushWordsSlowly(Kind kind, std::int32_t a, std::int32_t b, std::int32_t c);
  // Around a compare-and-swap from `tail`: a push that would clear the
  // sleeping flag counts the owner busy first, and takes the count back when
  // the swap fails. Counted after the swap instead, a second push could find
  // the owner awake yet not busy, and a WaitIdle after it would return
  // before its message is handled.
  void CountWaking(std::uint64_t tail) const;
  void UncountWaking(std::uint64_t tail) const;
  static void Write(Slot& slot, std::uint64_t position, Kind kind, std::int32_t a, std::int32_t b, std::int32_t c) {
    slot.words[0] = static_cast<std::uint32_t>(a);
    slot.words[1] = static_cast<std::uint32_t>(b);
    slot.words[2] = static_cast<std::uint32_t>(c);
    slot.stamp.store(Stamp(position, kind), std::memory_order_release);
  }
  // Asks for the cache line at `address` with the intent to write it. On
  // x86 written out: the compiler's builtin gives a read prefetch without
  // the instruction set that has this one, or nothing once inlined into
  // code built without it; processors without it take it as a no-op.
  static void PrefetchForWrite(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address, 1, 3);
#endif
  }
  Block* TakeBlock();
  void GiveBack(Block* block);
  // Waits until the slot at the head is written.
  std::uint32_t AwaitHead(const Slot*& slot);
  // The head has reached the end of its block's slots.
  void EnterNextBlock();

  // Pushers' side. The block that holds the slot at the tail's position.
  alignas(64) std::atomic<std::uint64_t> tail_;
  const CountsBusy counts_busy_;
  std::atomic<Block*> tail_block_;
  // One emptied block kept for the pusher that links the next one in.
  std::atomic<Block*> spare_{nullptr};

  // Owner's side, on a line of its own.
  alignas(64) std::uint64_t head_ = 0;  // position of the oldest message
  Block* head_block_;                   // null once closed
  // 1 from a pusher's Wake() until the owner takes it; apart from the head,
  // so that the waker's store does not take the owner's line away.
  alignas(64) WakeWord wake_;
};

}  // namespace runtime::detail
