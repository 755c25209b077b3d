#include "apps/treeconsole/Trees.h"

#include <algorithm>

#include "runtime/text/Latin1.h"
#include "runtime/text/Text.h"
#include "tavrix/treewindow/Controls.h"

namespace treeconsole {
namespace {

std::string RefusalText(const std::string& user) {
  if (user.empty()) return "the tree window was refused: no user is signed in (KVB:USUARIO is empty)";
  return "the tree window was refused to user " + user;
}

}  // namespace

Trees::Trees(const runtime::Driver& driver) : driver_(driver) {}

void Trees::Opened(runtime::ThreadNumber thread) {
  tree_threads_.push_back(thread);
  opened_ = thread;
  target_.reset();
}

void Trees::Use(runtime::ThreadNumber thread) { target_ = thread; }

std::optional<runtime::ThreadNumber> Trees::Target() const {
  if (target_) return target_;
  for (auto it = tree_threads_.rbegin(); it != tree_threads_.rend(); ++it) {
    if (TreeOf(*it)) return *it;
  }
  return std::nullopt;
}

std::shared_ptr<const runtime::WindowSnapshot> Trees::TreeOf(runtime::ThreadNumber thread) const {
  if (std::find(tree_threads_.begin(), tree_threads_.end(), thread) == tree_threads_.end()) return nullptr;
  for (const auto& window : driver_.Windows()) {
    if (window->thread == thread) return window;
  }
  return nullptr;
}

bool Trees::IsTree(const runtime::WindowSnapshot& window) const {
  const auto tree = TreeOf(window.thread);
  return tree && tree->id == window.id;
}

std::shared_ptr<const runtime::MessageRequest> Trees::MessageOf(const runtime::WindowSnapshot& tree) const {
  if (auto over = driver_.MessageOver(tree.id)) return over;
  for (const auto& message : driver_.Messages()) {
    if (message->thread == tree.thread) return message;
  }
  return nullptr;
}

std::vector<runtime::ThreadNumber> Trees::Open() const {
  std::vector<runtime::ThreadNumber> open;
  for (const runtime::ThreadNumber thread : tree_threads_) {
    if (TreeOf(thread)) open.push_back(thread);
  }
  return open;
}

std::vector<runtime::ThreadNumber> Trees::Running() const {
  std::vector<runtime::ThreadNumber> running;
  for (const runtime::ThreadNumber thread : tree_threads_) {
    if (runtime::IsAlive(thread)) running.push_back(thread);
  }
  return running;
}

std::string Trees::NoTree() const {
  if (target_) {
    const runtime::ThreadNumber thread = *target_;
    const std::string named = "thread " + std::to_string(thread);
    if (const auto user = RefusedTo(thread)) return RefusalText(*user);
    if (std::find(tree_threads_.begin(), tree_threads_.end(), thread) != tree_threads_.end()) {
      return "the tree window of " + named + " was closed";
    }
    if (thread == runtime::kMainThread || runtime::IsAlive(thread)) return named + " has no tree window";
    return "no " + named;
  }
  if (!tree_threads_.empty()) {
    if (const auto user = RefusedTo(tree_threads_.back())) return RefusalText(*user);
  }
  return "no tree window is open";
}

std::string Trees::TakeOpenedRefusal() {
  // A tree that was refused never opens its window: the open says so.
  std::string refusal;
  if (opened_ && !TreeOf(*opened_)) {
    if (const auto user = RefusedTo(*opened_)) refusal = RefusalText(*user);
  }
  opened_.reset();
  return refusal;
}

std::optional<std::string> Trees::RefusedTo(runtime::ThreadNumber thread) const {
  std::lock_guard lock(refused_mutex_);
  const auto it = refused_.find(thread);
  if (it == refused_.end()) return std::nullopt;
  return it->second;
}

// The tree window asks for itself on its own thread before it opens; the
// answer is what tells a refused tree from one that was closed.
void Trees::NoteAccessCheck(const runtime::TraceEvent& event) {
  if (event.kind != "call") return;
  const auto* name = std::get_if<std::string>(&event["call"].Get());
  const auto* args = std::get_if<std::shared_ptr<const runtime::TraceList>>(&event["args"].Get());
  const auto* granted = std::get_if<std::int64_t>(&event["result"].Get());
  if (name == nullptr || *name != "O_VERIFI" || args == nullptr || !*args || (*args)->size() < 3 ||
      granted == nullptr || *granted != 0) {
    return;
  }
  const auto* user = std::get_if<std::string>(&(**args)[0].Get());
  const auto* key = std::get_if<std::string>(&(**args)[2].Get());
  if (key == nullptr || runtime::Clip(*key) != tavrix::kTreeProcedure) return;
  std::lock_guard lock(refused_mutex_);
  refused_[runtime::ThisThread()] = runtime::Latin1ToUtf8(user == nullptr ? std::string_view() : runtime::Clip(*user));
}

}  // namespace treeconsole
