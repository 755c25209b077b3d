// tavrix-suite: plays the suite's main program around the TAVRIX module.

#include <iostream>
#include <variant>

#include "apps/suite/ConsoleMode.h"
#include "apps/suite/Options.h"
#include "apps/suite/Signals.h"
#include "runtime/thread/Thread.h"
#if TAVRIX_SUITE_GUI
#include "apps/suite/gui/GuiMode.h"
#endif

int main(int argc, char** argv) {
  // Before any thread starts, so that an ending signal always finds its handler.
  suite::WatchEndSignals();
  // Thread 1 is the suite's main thread: it receives the tree's notifications.
  runtime::AdoptMainThread();
  auto parsed = suite::ParseOptions(argc, argv);
  if (const auto* exit = std::get_if<suite::OptionsExit>(&parsed)) {
    (exit->code == 0 ? std::cout : std::cerr) << exit->text;
    return exit->code;
  }
  const suite::Settings& settings = std::get<suite::Settings>(parsed);
  switch (settings.display) {
    case suite::DisplayMode::Default:
    case suite::DisplayMode::Console: return suite::RunConsole(settings, std::cout, std::cerr);
    case suite::DisplayMode::Gui:
    case suite::DisplayMode::Screenshot:
#if TAVRIX_SUITE_GUI
      return settings.display == suite::DisplayMode::Gui
                 ? suite::RunGui(settings, argc, argv)
                 : suite::RunScreenshot(settings, std::cout, std::cerr, argc, argv);
#else
      std::cerr << "tavrix-suite: this build has no desktop display; use --console\n";
      return 2;
#endif
  }
  return 1;
}
