#pragma once
// One display that hands everything to two: the Qt display that people see
// and a headless one that keeps the latest snapshots for the host (which
// closes what is still open at the end) and for the console's driver. Called
// from the windows' threads, like any display; both halves are thread-safe.

#include "runtime/display/Display.h"

namespace suite {

class TeeDisplay final : public runtime::Display {
 public:
  TeeDisplay(runtime::Display& first, runtime::Display& second) : first_(first), second_(second) {}

  void WindowOpened(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override {
    first_.WindowOpened(snapshot);
    second_.WindowOpened(std::move(snapshot));
  }
  void WindowChanged(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override {
    first_.WindowChanged(snapshot);
    second_.WindowChanged(std::move(snapshot));
  }
  void WindowClosed(std::uint64_t window) override {
    first_.WindowClosed(window);
    second_.WindowClosed(window);
  }
  void MessageOpened(std::shared_ptr<const runtime::MessageRequest> request) override {
    first_.MessageOpened(request);
    second_.MessageOpened(std::move(request));
  }
  void MessageClosed(runtime::MessageId id) override {
    first_.MessageClosed(id);
    second_.MessageClosed(id);
  }

 private:
  runtime::Display& first_;
  runtime::Display& second_;
};

}  // namespace suite
