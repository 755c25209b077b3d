/*
 * Prepares the rights and the screen that a tree window runs with, and closes such windows. Build
 * a HeadlessScreen before calling StartTree, because its constructor applies the settings and
 * installs the display.
 */
#include "TreeSetting.h"

#include "runtime/display/Display.h"
#include "tavrix/module/Exports.h"

namespace bench {

void GrantEverything() {
  hostkit::Settings settings;
  settings.user = "ANA";
  settings.application = "TAVRIX";
  settings.group = "ADM";
  hostkit::ApplySettings(settings);
}

HeadlessScreen::HeadlessScreen() {
  GrantEverything();
  runtime::SetDisplay(&display_);
}

// Runs before the members are destroyed, so the runtime drops its pointer while display_ still
// exists.
HeadlessScreen::~HeadlessScreen() { runtime::SetDisplay(nullptr); }

runtime::ThreadNumber StartTree() { return hostkit::StartTree(&::TreeApp, 0); }

void CloseWindows(const std::vector<std::uint64_t>& windows) {
  for (std::uint64_t window : windows) {
    runtime::Input close;
    close.kind = runtime::InputKind::CloseRequest;
    runtime::PostInput(window, close);
  }
}

std::vector<std::uint64_t> HeadlessScreen::OpenWindows() const {
  std::vector<std::uint64_t> ids;
  for (const auto& window : driver_.Windows()) ids.push_back(window->id);
  return ids;
}

bool HeadlessScreen::CloseTree(runtime::ThreadNumber thread) {
  auto window = driver_.WindowOf(thread);
  // A value returned by Close counts as failure, hence the negation.
  return window != nullptr && !driver_.Close(window->id).has_value();
}

}  // namespace bench
