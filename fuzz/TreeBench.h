#pragma once
// The tree window's manager on a window of the calling thread, opened and
// shown as its initialisation would, but without TreeApp's access checks,
// catalogue and sibling libraries: the queue is the target's to fill. Events
// are handled one at a time through the manager's own dispatch, so that each
// step can be checked against a model.
//
// Everything here belongs to the thread that made the bench.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "classlib/ToolbarClass.h"
#include "runtime/window/Window.h"
#include "tavrix/treewindow/TreeState.h"
#include "tavrix/treewindow/TreeWindow.h"

namespace fuzz {

struct HandledEvent {
  int event = 0;
  int control = 0;
  bool operator==(const HandledEvent&) const = default;
};

class TreeBench {
 public:
  TreeBench();

  // Replaces the queue with one record for each caption and level.
  void Fill(const std::vector<std::string_view>& captions, const std::vector<std::int32_t>& levels);

  // Takes the next queued event and hands it to the manager; nullopt once
  // nothing is queued, counting what earlier handling queued in turn.
  std::optional<HandledEvent> HandleNext();

  tavrix::TreeState state;
  runtime::Window window;
  classlib::ToolbarClass toolbar;
  tavrix::TreeWindow manager;

 private:
  // Whether the marker that shows the end of the queued events is queued,
  // and whether an event came before it.
  bool marker_queued_ = false;
  bool event_before_marker_ = false;
};

}  // namespace fuzz
