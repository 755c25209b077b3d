#pragma once
// Test help: the module's own tree window, for testing the display without
// the module. Its description is the module's, with the window's face
// swapped for the known one (KnownFont.h) so that its places in pixels are
// known; its variables are a tree window's state of the test's, with a small
// queue of entries.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "KnownFont.h"
#include "runtime/description/WindowDescription.h"
#include "runtime/window/Binding.h"
#include "tavrix/treewindow/Controls.h"
#include "tavrix/treewindow/TreeState.h"
#include "tavrix/treewindow/TreeWindowDescription.h"

namespace qttest {

using tavrix::BUTTON1;
using tavrix::BUTTON4;
using tavrix::BUTTON7;
using tavrix::BUTTON8;
using tavrix::LIST1;
using tavrix::LIST2;
using tavrix::LOC_EXACT;
using tavrix::LOC_FIND;
using tavrix::SHEET1;
using tavrix::TAB1;

inline const runtime::WindowDescription& TreeWindowInTheKnownFace() {
  static const runtime::WindowDescription description = [] {
    runtime::WindowDescription window = tavrix::TreeWindowDescription();
    window.font = KnownFont();
    return window;
  }();
  return description;
}

// The window's variables; touched only on the window's thread once it is open.
struct TreeVariables {
  tavrix::TreeState state;

  std::vector<std::pair<int, runtime::Binding>> Bindings() { return tavrix::TreeWindowBindings(state); }

  void Add(std::string_view text, std::int32_t level, runtime::Colour normal_fg = runtime::kNoColour,
           runtime::Colour selected_bg = runtime::kNoColour) {
    tavrix::QPRCRecord& entry = state.QPRCQ.Buffer();
    entry.TEXTO = text;
    entry.LEVEL = level;
    entry.NORMALFG = normal_fg;
    entry.NORMALBG = runtime::kNoColour;
    entry.SELECTEDFG = runtime::kNoColour;
    entry.SELECTEDBG = selected_bg;
    entry.ICONO = 0;
    state.QPRCQ.Add();
  }
  // The level of the entry at `row`, which must exist.
  std::int32_t Level(std::size_t row) {
    state.QPRCQ.Get(row);
    return state.QPRCQ.Buffer().LEVEL;
  }
};

}  // namespace qttest
