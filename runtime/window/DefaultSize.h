#pragma once
// The size a control takes when its description leaves width or height out,
// in dialog units, by kind:
//
//   Button 50 x 14     Entry 60 x 10     Check 13 x 10     Prompt 40 x 10
//   List 100 x 60      DropList 100 x 10 Sheet 100 x 60    Group 100 x 50
//   Tab    the size of its sheet (100 x 60 without one)
//
// A window without x or y in its description is placed at 0, 0.

#include "runtime/base/Export.h"
#include "runtime/description/WindowDescription.h"

namespace runtime {

inline constexpr int kDefaultWindowX = 0;
inline constexpr int kDefaultWindowY = 0;

struct TAVRT_API Size {
  int width = 0;
  int height = 0;
};

TAVRT_API Size DefaultSize(ControlKind kind);

// The control's place with the defaults resolved. A tab with no place of its
// own lies on its sheet.
struct TAVRT_API ResolvedPlace {
  int x = 0, y = 0, width = 0, height = 0;
};
TAVRT_API ResolvedPlace ResolvePlace(const WindowDescription& window, const ControlDescription& control);

}  // namespace runtime
