#include "runtime/thread/ThreadContext.h"

#if defined(_WIN32)
#include <windows.h>
#endif

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

#include "runtime/base/Fatal.h"
#include "runtime/thread/SlotTable.h"
#include "runtime/thread/ThreadRegistry.h"

namespace runtime::detail {

namespace {

std::atomic<MainThreadEndHook> main_thread_end_hook{nullptr};

// What ends an adopted thread's context when that OS thread exits: its values
// are destroyed while the thread is still known, then the thread ends.
void EndAdopted(std::unique_ptr<ThreadContext> context) {
  if (context->Number() == kMainThread) {
    if (const MainThreadEndHook hook = main_thread_end_hook.load(std::memory_order_acquire)) hook();
  }
  context->DestroyValues();
  ThreadNumber number = context->Number();
  context->Record().End();
  ThreadRegistry::Get().Remove(number);
  ThreadContext::Install(nullptr);
  context.reset();
}

struct OrphanList {
  std::mutex mutex;
  std::vector<std::unique_ptr<ThreadContext>> contexts;  // guarded by mutex
};

OrphanList& Orphans() {
  static OrphanList* orphans = new OrphanList();
  return *orphans;
}

// A context made for a thread that is past its end (see Adopt()), kept until
// the process ends.
ThreadContext& KeepOrphan(std::unique_ptr<ThreadContext> context) {
  ThreadContext& kept = *context;
  std::lock_guard lock(Orphans().mutex);
  Orphans().contexts.push_back(std::move(context));
  return kept;
}

}  // namespace

#if defined(_WIN32)

// The compiler's thread_local is emulated on Windows, in storage that the
// thread library frees at a thread's end, possibly before the destructors of
// thread_local objects run on it. So the context is kept in the system's own
// thread-local storage, and an adopted thread's context in a fiber-local
// slot, whose callback the system runs when the thread exits.
namespace {

DWORD ContextSlot() {
  static const DWORD slot = [] {
    DWORD allocated = TlsAlloc();
    if (allocated == TLS_OUT_OF_INDEXES) Fatal("no thread-local storage left for the runtime");
    return allocated;
  }();
  return slot;
}

// Set once a thread's adopted context has ended, for calls from later
// thread-exit code on it.
DWORD GoneSlot() {
  static const DWORD slot = [] {
    DWORD allocated = TlsAlloc();
    if (allocated == TLS_OUT_OF_INDEXES) Fatal("no thread-local storage left for the runtime");
    return allocated;
  }();
  return slot;
}

void WINAPI EndAdoptedThread(void* raw) {
  EndAdopted(std::unique_ptr<ThreadContext>(static_cast<ThreadContext*>(raw)));
  TlsSetValue(GoneSlot(), reinterpret_cast<void*>(1));
}

DWORD AdoptedSlot() {
  static const DWORD slot = [] {
    DWORD allocated = FlsAlloc(&EndAdoptedThread);
    if (allocated == FLS_OUT_OF_INDEXES) Fatal("no fiber-local storage left for the runtime");
    return allocated;
  }();
  return slot;
}

bool Gone() { return TlsGetValue(GoneSlot()) != nullptr; }

void Own(std::unique_ptr<ThreadContext> context) { FlsSetValue(AdoptedSlot(), context.release()); }

}  // namespace

ThreadContext* ThreadContext::CurrentOrNull() { return static_cast<ThreadContext*>(TlsGetValue(ContextSlot())); }

void ThreadContext::Install(ThreadContext* context) { TlsSetValue(ContextSlot(), context); }

#else

constinit thread_local ThreadContext* ThreadContext::current_ = nullptr;

namespace {

// Owns the context of a thread the runtime did not start; its destructor runs
// when that OS thread exits (for the main thread: at exit(), before static
// objects are destroyed, so PerThread objects still exist then).
struct AdoptedContext {
  std::unique_ptr<ThreadContext> context;

  ~AdoptedContext() {
    if (!context) return;
    EndAdopted(std::move(context));
    gone = true;
  }

  // Set once the owner is destroyed, for calls from thread_local destructors
  // that run after it.
  static constinit thread_local bool gone;
};

constinit thread_local bool AdoptedContext::gone = false;

thread_local AdoptedContext adopted;

bool Gone() { return AdoptedContext::gone; }

void Own(std::unique_ptr<ThreadContext> context) { adopted.context = std::move(context); }

}  // namespace

void ThreadContext::Install(ThreadContext* context) { current_ = context; }

#endif

void SetMainThreadEndHook(MainThreadEndHook hook) { main_thread_end_hook.store(hook, std::memory_order_release); }

ThreadContext::ThreadContext(std::shared_ptr<ThreadRecord> record)
    : record_(std::move(record)), number_(record_->Number()) {}

ThreadContext::~ThreadContext() {
  if (!built_.empty()) Fatal("thread context destroyed with per-thread values alive");
}

ThreadContext& ThreadContext::AdoptCurrent() {
  ThreadRegistry& registry = ThreadRegistry::Get();
  return Adopt(registry.ClaimMainNumber() ? kMainThread : registry.NextNumber());
}

void ThreadContext::AdoptAsMain() {
  if (CurrentOrNull() != nullptr) {
    if (CurrentOrNull()->Number() != kMainThread) {
      Fatal("AdoptMainThread() on a thread that already has another number");
    }
    return;
  }
  if (!ThreadRegistry::Get().ClaimMainNumber()) {
    Fatal("AdoptMainThread() after another thread became thread 1");
  }
  Adopt(kMainThread);
}

ThreadContext& ThreadContext::Adopt(ThreadNumber number) {
  auto record = std::make_shared<ThreadRecord>(number, Origin::Adopted, std::string());
  ThreadRegistry::Get().Add(record);
  auto context = std::make_unique<ThreadContext>(std::move(record));
  ThreadContext& adopted_context = *context;
  Install(&adopted_context);
  if (Gone()) {
    // The thread is past the destruction of its thread_local objects, so
    // nothing on it can own a new context any more; it is kept until the
    // process ends.
    return KeepOrphan(std::move(context));
  }
  Own(std::move(context));
  return adopted_context;
}

void* ThreadContext::BuildValue(std::size_t slot) {
  std::optional<Slot> found = SlotTable::Get().Find(slot);
  if (!found || found->retired) Fatal("per-thread value used after its PerThread was destroyed");
  // Built outside any lock: a constructor may reach other per-thread values.
  void* value = found->construct();
  if (values_.size() <= slot) values_.resize(slot + 1, nullptr);
  if (values_[slot] != nullptr) {
    // The constructor reached its own slot and built it already; keep that one.
    found->destroy(value);
    return values_[slot];
  }
  values_[slot] = value;
  built_.push_back(slot);
  return value;
}

void ThreadContext::BuildRegisteredValues() {
  for (const auto& [slot, ignored] : SlotTable::Get().BuiltAtStart()) {
    if (BuiltValue(slot) == nullptr) BuildValue(slot);
  }
}

void ThreadContext::DestroyValue(std::size_t slot) {
  void* value = BuiltValue(slot);
  if (value == nullptr) return;
  std::optional<Slot> found = SlotTable::Get().Find(slot);
  values_[slot] = nullptr;
  built_.erase(std::find(built_.begin(), built_.end(), slot));
  if (found) found->destroy(value);
}

void ThreadContext::DestroyValues() {
  // A destructor may reach a value that is gone and build it again; the loop
  // then destroys that one too.
  while (!built_.empty()) {
    std::size_t slot = built_.back();
    built_.pop_back();
    void* value = values_[slot];
    values_[slot] = nullptr;
    std::optional<Slot> found = SlotTable::Get().Find(slot);
    // A value whose PerThread is already gone is abandoned: the code that
    // would destroy it may have been unloaded with its library.
    if (found && !found->retired) found->destroy(value);
  }
}

}  // namespace runtime::detail
