#include "apps/treeconsole/Trees.h"

#include <algorithm>

#include "runtime/text/Latin1.h"
#include "runtime/text/Text.h"
#include "siblings/kvb40/AnswerStore.h"
#include "tavrix/treewindow/Controls.h"

namespace treeconsole {
namespace {

// Why, in the suite's words: the settings that made the answers, or what the
// security database holds.
std::string CauseText(const kvb40::AccessRefusal& refusal) {
  const std::string procedure = runtime::Latin1ToUtf8(refusal.procedure);
  switch (refusal.cause) {
    case kvb40::RefusalCause::NothingAllowed: return "no procedure is allowed (--allow \"\")";
    case kvb40::RefusalCause::NotAllowed: return procedure + " is not among the keys allowed (--allow)";
    case kvb40::RefusalCause::Denied: return procedure + " is denied (--deny)";
    case kvb40::RefusalCause::NoUser: return "no user is signed in (KVB:USUARIO is empty)";
    case kvb40::RefusalCause::UnknownUser: return "the user is not in the security database";
    case kvb40::RefusalCause::NotGranted:
      return "neither the user nor the group " + runtime::Latin1ToUtf8(refusal.group) + " holds a grant of " +
             procedure + " in application " + runtime::Latin1ToUtf8(refusal.application);
    case kvb40::RefusalCause::StoreFailed: return "the security database could not answer: " + refusal.error;
  }
  return "refused";
}

std::string RefusalText(const kvb40::AccessRefusal& refusal) {
  const std::string refused = refusal.user.empty()
                                  ? std::string("the tree window was refused")
                                  : "the tree window was refused to user " + runtime::Latin1ToUtf8(refusal.user);
  return refused + ": " + CauseText(refusal);
}

}  // namespace

Trees::Trees(const runtime::Driver& driver) : driver_(driver) {}

void Trees::Opened(runtime::ThreadNumber thread) {
  started_.insert(thread);
  // Numbers grow as threads start, so the new one goes last.
  live_.insert(std::upper_bound(live_.begin(), live_.end(), thread), thread);
  read_at_.reset();
  last_ = thread;
  opened_ = thread;
  target_.reset();
}

void Trees::Use(runtime::ThreadNumber thread) { target_ = thread; }

std::optional<runtime::ThreadNumber> Trees::Target() const {
  if (target_) return target_;
  for (auto it = live_.rbegin(); it != live_.rend(); ++it) {
    if (TreeOf(*it)) return *it;
  }
  return std::nullopt;
}

std::shared_ptr<const runtime::WindowSnapshot> Trees::TreeOf(runtime::ThreadNumber thread) const {
  if (!started_.contains(thread)) return nullptr;
  return driver_.FirstWindowOf(thread);
}

std::shared_ptr<const runtime::MessageRequest> Trees::MessageOf(const runtime::WindowSnapshot& tree) const {
  if (auto over = driver_.MessageOver(tree.id)) return over;
  for (const auto& message : driver_.Messages()) {
    if (message->thread == tree.thread) return message;
  }
  return nullptr;
}

std::vector<runtime::ThreadNumber> Trees::Running() const {
  std::vector<runtime::ThreadNumber> running;
  for (const runtime::ThreadNumber thread : live_) {
    if (runtime::IsAlive(thread)) running.push_back(thread);
  }
  return running;
}

std::string Trees::NoTree() const {
  if (target_) {
    const runtime::ThreadNumber thread = *target_;
    const std::string named = "thread " + std::to_string(thread);
    if (const auto refusal = RefusalOf(thread)) return *refusal;
    if (started_.contains(thread)) return "the tree window of " + named + " was closed";
    if (thread == runtime::kMainThread || runtime::IsAlive(thread)) return named + " has no tree window";
    return "no " + named;
  }
  if (last_) {
    if (const auto refusal = RefusalOf(*last_)) return *refusal;
  }
  return "no tree window is open";
}

Trees::Look Trees::Survey() {
  // Read before the list, so that a window opening or closing while it is
  // read has it read again next time.
  const std::uint64_t layout = driver_.Layout();
  if (read_at_ != layout) {
    ReadWindows();
    read_at_ = layout;
  }
  // A thread that has ended has no window left to open.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < live_.size(); ++i) {
    if (tree_ids_[i] == 0 && !runtime::IsAlive(live_[i])) continue;
    live_[kept] = live_[i];
    tree_ids_[kept] = tree_ids_[i];
    ++kept;
  }
  live_.resize(kept);
  tree_ids_.resize(kept);

  Look look;
  look.open.reserve(live_.size());
  for (std::size_t i = 0; i < live_.size(); ++i) {
    if (tree_ids_[i] != 0) look.open.push_back(live_[i]);
  }
  // The windows shown are fetched at their latest; one that closed since the
  // list was read (it is read again next time) is left out.
  for (const std::uint64_t id : other_ids_) {
    if (auto window = driver_.Window(id)) look.others.push_back(std::move(window));
  }
  std::optional<runtime::ThreadNumber> target = target_;
  if (!target && !look.open.empty()) target = look.open.back();
  if (const auto place = target ? PlaceOf(*target) : std::nullopt; place && tree_ids_[*place] != 0) {
    look.target = driver_.Window(tree_ids_[*place]);
  }
  return look;
}

void Trees::ReadWindows() {
  tree_ids_.assign(live_.size(), 0);
  other_ids_.clear();
  for (const auto& window : driver_.Windows()) {
    // A tree window is the first window of its thread in the opening order.
    const auto place = PlaceOf(window->thread);
    if (place && tree_ids_[*place] == 0) {
      tree_ids_[*place] = window->id;
    } else {
      other_ids_.push_back(window->id);
    }
  }
}

std::optional<std::size_t> Trees::PlaceOf(runtime::ThreadNumber thread) const {
  const auto found = std::lower_bound(live_.begin(), live_.end(), thread);
  if (found == live_.end() || *found != thread) return std::nullopt;
  return static_cast<std::size_t>(found - live_.begin());
}

std::string Trees::TakeOpenedRefusal() {
  // A tree that was refused never opens its window: the open says so.
  std::string refusal;
  if (opened_ && !TreeOf(*opened_)) {
    refusal = RefusalOf(*opened_).value_or("");
  }
  opened_.reset();
  return refusal;
}

std::optional<std::string> Trees::RefusalOf(runtime::ThreadNumber thread) const {
  std::lock_guard lock(refused_mutex_);
  const auto it = refused_.find(thread);
  if (it == refused_.end()) return std::nullopt;
  return RefusalText(it->second);
}

// The tree window asks for itself on its own thread before it opens; its
// refusal is what tells a refused tree from one that was closed.
void Trees::NoteRefusal(const kvb40::AccessRefusal& refusal) {
  if (kvb40::Key(refusal.procedure) != kvb40::Key(tavrix::kTreeProcedure)) return;
  std::lock_guard lock(refused_mutex_);
  refused_.insert_or_assign(runtime::ThisThread(), refusal);
}

}  // namespace treeconsole
