#include "fuzz/TreeBench.h"

#include "fuzz/FuzzCheck.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "tavrix/treewindow/TreeWindowDescription.h"

namespace fuzz {
namespace {

// A module event that nothing in the tree window posts or handles.
constexpr int kEndMarker = runtime::event::kFirstUserEvent + 0x3FF;

}  // namespace

TreeBench::TreeBench()
    : window(tavrix::TreeWindowDescription(), tavrix::TreeWindowBindings(state)), manager(state, window, toolbar) {
  manager.Open(window, nullptr);
  FUZZ_CHECK(window.Accept() && window.Event() == runtime::event::kOpenWindow);
  manager.TakeEvent();
}

void TreeBench::Fill(const std::vector<std::string_view>& captions, const std::vector<std::int32_t>& levels) {
  state.QPRCQ.Free();
  for (std::size_t i = 0; i < captions.size(); ++i) {
    state.QPRC = tavrix::QPRCRecord{};
    state.QPRC.TEXTO = captions[i];
    state.QPRC.LEVEL = levels[i];
    // Fields the search and the folding must leave alone.
    state.QPRC.ICONO = static_cast<std::int32_t>(i);
    state.QPRC.ORDEN = std::to_string(i % 1000);
    state.QPRC.PROCEDIMIENTO = "KEY" + std::to_string(i);
    state.QPRCQ.Add();
  }
}

std::optional<HandledEvent> TreeBench::HandleNext() {
  for (;;) {
    if (!marker_queued_) {
      runtime::Post(kEndMarker, 0, runtime::ThisThread());
      marker_queued_ = true;
      event_before_marker_ = false;
    }
    FUZZ_CHECK(window.Accept());
    if (window.Event() == kEndMarker) {
      marker_queued_ = false;
      // Events that handling queued after the marker are still to come.
      if (!event_before_marker_) return std::nullopt;
      continue;
    }
    event_before_marker_ = true;
    const HandledEvent handled{window.Event(), window.Field()};
    manager.TakeEvent();
    return handled;
  }
}

}  // namespace fuzz
