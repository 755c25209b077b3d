// tavrix-suite: plays the suite's main program around the TAVRIX module.

#include <iostream>
#include <variant>

#include "apps/suite/ConsoleMode.h"
#include "apps/suite/Options.h"
#include "runtime/thread/Thread.h"

int main(int argc, char** argv) {
  // Thread 1 is the suite's main thread: it receives the tree's notifications.
  runtime::AdoptMainThread();
  auto parsed = suite::ParseOptions(argc, argv);
  if (const auto* exit = std::get_if<suite::OptionsExit>(&parsed)) {
    (exit->code == 0 ? std::cout : std::cerr) << exit->text;
    return exit->code;
  }
  const suite::Settings& settings = std::get<suite::Settings>(parsed);
  switch (settings.display) {
    case suite::DisplayMode::Console:
      return suite::RunConsole(settings, std::cin, std::cout, std::cerr);
  }
  return 1;
}
