// tavrix-suite: plays the suite's main program around the TAVRIX module.

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "apps/suite/ConsoleMode.h"
#include "apps/suite/Exit.h"
#include "apps/suite/Options.h"
#include "apps/suite/Signals.h"
#include "apps/suite/StandardStreams.h"
#include "runtime/thread/Thread.h"
#include "siblings/kvb40/Kvb40.h"
#if TAVRIX_SUITE_GUI
#include <QByteArray>
#include <QtGlobal>

#include "apps/suite/gui/GuiMode.h"
#include "display/qt/DesktopProbe.h"
#endif
#if TAVRIX_SUITE_WIN32
#include "apps/suite/win/OwnConsole.h"
#include "apps/suite/win/Win32Modes.h"
#endif

namespace {

#if TAVRIX_SUITE_GUI || TAVRIX_SUITE_WIN32
[[maybe_unused]] constexpr bool kHasDesktop = true;
#else
[[maybe_unused]] constexpr bool kHasDesktop = false;
#endif

#if TAVRIX_SUITE_WIN32
// Windows always has its desktop.
std::optional<std::string> DesktopUnreachable() { return std::nullopt; }
#elif !TAVRIX_SUITE_GUI
std::optional<std::string> DesktopUnreachable() { return std::string("this build has no desktop display"); }
#else
// On the main thread, before the QApplication: Qt is told the platform to
// start with where it would not find it itself.
std::optional<std::string> DesktopUnreachable() {
  std::string platform;
  std::optional<std::string> why = qtdisplay::DesktopUnreachable(platform);
  if (!why && !platform.empty()) qputenv("QT_QPA_PLATFORM", QByteArray(platform.c_str()));
  return why;
}
#endif

// The mode to run: where neither the command line nor the profile names one,
// the desktop where a graphical display is named and answers, else the
// console, saying why on `err` when a display was named. JSON is for scripts,
// which read it from the console. nullopt when --gui cannot be shown.
std::optional<suite::DisplayMode> ChooseDisplay(const suite::Settings& settings, std::ostream& err) {
  switch (settings.display) {
    case suite::DisplayMode::Default: {
#if defined(_WIN32)
      const bool named = kHasDesktop;  // Windows always has its desktop
#else
      const bool named = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
#endif
      if (!named || settings.format == treeconsole::OutputFormat::Json) return suite::DisplayMode::Console;
      if (const auto why = DesktopUnreachable()) {
        err << "tavrix-suite: " << *why << "; using the console\n";
        return suite::DisplayMode::Console;
      }
      return suite::DisplayMode::Gui;
    }
    case suite::DisplayMode::Gui:
      if (const auto why = DesktopUnreachable()) {
        err << "tavrix-suite: --gui: " << *why << '\n';
        return std::nullopt;
      }
      return suite::DisplayMode::Gui;
    case suite::DisplayMode::Console:
    case suite::DisplayMode::Screenshot: break;
  }
  return settings.display;
}

// Runs the suite in `mode` until it ends; its exit code.
int RunMode(suite::DisplayMode mode, const suite::Settings& settings, int argc, char** argv) {
  switch (mode) {
    case suite::DisplayMode::Default:
    case suite::DisplayMode::Console: return suite::RunConsole(settings, std::cout, std::cerr);
    case suite::DisplayMode::Gui:
#if TAVRIX_SUITE_GUI
      return suite::RunGui(settings, argc, argv);
#elif TAVRIX_SUITE_WIN32
      return suite::RunWin32Gui(settings);
#else
      return suite::kExitNoDisplay;  // refused above
#endif
    case suite::DisplayMode::Screenshot:
#if TAVRIX_SUITE_GUI
      return suite::RunScreenshot(settings, std::cout, std::cerr, argc, argv);
#elif TAVRIX_SUITE_WIN32
      return suite::RunWin32Screenshot(settings, std::cout, std::cerr);
#else
      std::cerr << "tavrix-suite: --screenshot: this build has no desktop display\n";
      return suite::kExitNoPicture;
#endif
  }
  return suite::kExitModuleMissing;
}

}  // namespace

int main(int argc, char** argv) {
#if TAVRIX_SUITE_WIN32
  // First: whether the program keeps the console it was started with (OwnConsole.h).
  suitewin::SettleConsole(argc, argv);
#endif
  suite::PrepareStandardStreams();
  // Before any thread starts, so that an ending signal always finds its handler.
  suite::WatchEndSignals();
  // Thread 1 is the suite's main thread: it receives the tree's notifications.
  runtime::AdoptMainThread();
  const std::vector<std::string> arguments = suite::Utf8Arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  pointers.push_back(nullptr);
  auto parsed = suite::ParseOptions(static_cast<int>(arguments.size()), pointers.data());
  if (const auto* exit = std::get_if<suite::OptionsExit>(&parsed)) {
    (exit->code == suite::kExitNormal ? std::cout : std::cerr) << exit->text;
    return exit->code;
  }
  if (const auto* command = std::get_if<suite::SecurityCommand>(&parsed)) {
    std::cerr << command->warning;
    return suite::RunSecurityCommand(*command, std::cout, std::cerr);
  }
  const suite::Settings& settings = std::get<suite::Settings>(parsed);
  std::cerr << settings.warning;
  // A security database that cannot be used ends the suite before any window
  // shows, whatever the mode.
  if (settings.security_db) {
    if (const auto error = kvb40::UseSecurityStore(*settings.security_db)) {
      std::cerr << "tavrix-suite: " << *error << '\n';
      return suite::kExitSecurityDatabase;
    }
  }
  const std::optional<suite::DisplayMode> mode = ChooseDisplay(settings, std::cerr);
  if (!mode) return suite::kExitNoDisplay;
  const int code = RunMode(*mode, settings, argc, argv);
  // The security store goes before main returns, and its connections with
  // it: a server's driver keeps state for every thread that used it, which
  // it frees as such a thread ends only until its own clean-up at the
  // process's exit has run, and the store's threads would end after that.
  kvb40::Configure({});
  return code;
}
