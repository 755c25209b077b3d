/*
 * Keeps the open windows and message boxes in memory without drawing them, so that a Driver can
 * read what a person would see. The Display calls write into two stores, one for windows and one
 * for messages, and the reading calls hand out shared pointers from them. No lock spans both
 * stores, so a window and a message read one after the other may belong to different moments.
 */
#include "runtime/display/HeadlessDisplay.h"

#include "runtime/display/ShownMessages.h"
#include "runtime/display/ShownWindows.h"

namespace runtime {

// Both members lock for themselves.
struct HeadlessDisplay::Private {
  ShownWindows windows;
  ShownMessages messages;
};

HeadlessDisplay::HeadlessDisplay() : private_(std::make_unique<Private>()) {}
// Defined here because the unique_ptr needs the complete type of Private to delete it, and the
// header does not have that.
HeadlessDisplay::~HeadlessDisplay() = default;

void HeadlessDisplay::WindowOpened(std::shared_ptr<const WindowSnapshot> snapshot) {
  private_->windows.Open(std::move(snapshot));
}

void HeadlessDisplay::WindowChanged(std::shared_ptr<const WindowSnapshot> snapshot) {
  private_->windows.Change(std::move(snapshot));
}

void HeadlessDisplay::WindowClosed(std::uint64_t window) { private_->windows.Close(window); }

void HeadlessDisplay::MessageOpened(std::shared_ptr<const MessageRequest> request) {
  private_->messages.Open(std::move(request));
}

void HeadlessDisplay::MessageClosed(MessageId id) { private_->messages.Close(id); }

std::vector<std::shared_ptr<const WindowSnapshot>> HeadlessDisplay::Windows() const { return private_->windows.All(); }

std::uint64_t HeadlessDisplay::Layout() const { return private_->windows.Layout(); }

// A caller may keep the snapshot after the window has changed or closed; it stays valid but shows
// the old state, so ask again for the current one.
std::shared_ptr<const WindowSnapshot> HeadlessDisplay::Window(std::uint64_t id) const {
  return private_->windows.Find(id);
}

std::shared_ptr<const WindowSnapshot> HeadlessDisplay::LastWindowOf(ThreadNumber thread) const {
  return private_->windows.Top(thread);
}

std::shared_ptr<const WindowSnapshot> HeadlessDisplay::FirstWindowOf(ThreadNumber thread) const {
  return private_->windows.Bottom(thread);
}

std::vector<std::shared_ptr<const MessageRequest>> HeadlessDisplay::Messages() const {
  return private_->messages.All();
}

std::shared_ptr<const MessageRequest> HeadlessDisplay::Message(MessageId id) const {
  return private_->messages.Find(id);
}

std::shared_ptr<const MessageRequest> HeadlessDisplay::MessageOver(std::uint64_t window) const {
  return private_->messages.Over(window);
}

}  // namespace runtime
