#pragma once
// A plain window for the runtime's stress tests: a row of buttons numbered
// from 1, so that a posted event can name the control it is for. The
// description is built once and lives for the whole program.

#include <string>

#include "runtime/description/WindowDescription.h"

namespace stress {

inline constexpr int kStressButtons = 8;

inline const runtime::WindowDescription& StressWindowDescription() {
  static const runtime::WindowDescription description = [] {
    runtime::WindowDescription window;
    window.name = "STRESS$WINDOW";
    window.window_name = "WINDOW";
    window.title = "Stress";
    window.width = 20 + 30 * kStressButtons;
    window.height = 40;
    for (int number = 1; number <= kStressButtons; ++number) {
      runtime::ControlDescription button;
      button.number = number;
      button.name = "?BUTTON" + std::to_string(number);
      button.kind = runtime::ControlKind::Button;
      button.place = {10 + 30 * (number - 1), 10, 28, 14};
      button.text = std::to_string(number);
      window.controls.push_back(std::move(button));
    }
    return window;
  }();
  return description;
}

}  // namespace stress
