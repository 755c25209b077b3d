#pragma once
// Test help: a display that passes everything on to another one. A spy
// derives from it, overrides only what it watches and calls the base to pass
// the call on; the calls come from the windows' threads, as the display's do.

#include <memory>
#include <utility>

#include "runtime/display/Display.h"

namespace runtime::testing_support {

class ForwardingDisplay : public Display {
 public:
  explicit ForwardingDisplay(Display& next) : next_(next) {}

  void WindowOpened(std::shared_ptr<const WindowSnapshot> snapshot) override {
    next_.WindowOpened(std::move(snapshot));
  }
  void WindowChanged(std::shared_ptr<const WindowSnapshot> snapshot) override {
    next_.WindowChanged(std::move(snapshot));
  }
  void WindowClosed(std::uint64_t window) override { next_.WindowClosed(window); }
  void MessageOpened(std::shared_ptr<const MessageRequest> request) override {
    next_.MessageOpened(std::move(request));
  }
  void MessageClosed(MessageId id) override { next_.MessageClosed(id); }

 private:
  Display& next_;
};

}  // namespace runtime::testing_support
