#pragma once
// The tree window as data: the window "P1$WINDOW" of the description
// "TAVRIX$TAVRI001" with its ten controls, and the variables of a window's
// state that they are bound to. The description is immutable and may be read
// from any thread; the bindings point into one window's state and belong to
// that window's thread.

#include <utility>
#include <vector>

#include "runtime/description/WindowDescription.h"
#include "runtime/window/Binding.h"
#include "tavrix/treewindow/TreeState.h"

namespace tavrix {

const runtime::WindowDescription& TreeWindowDescription();

// ?LIST1 and ?LIST2 to the menu queue, ?LOC:EXACT to LOC.EXACT, ?LOC:FIND to
// LOC.FIND.
std::vector<std::pair<int, runtime::Binding>> TreeWindowBindings(TreeState& state);

}  // namespace tavrix
