#pragma once
// The runtime attributes the tree window writes and reads, under the names and
// meanings the runtime gives them.

#include "runtime/window/Attributes.h"

namespace tavrix {
namespace attribute = runtime::attribute;
}  // namespace tavrix
