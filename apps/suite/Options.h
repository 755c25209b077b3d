#pragma once
// The suite's settings from its command line and its profile file. Every
// setting has one name, used as `--name` on the command line and as `name`
// in a profile (apps/host/ProfileReader.h); a profile gives the
// defaults, the command line overrides them (repeatable settings add up).
// The modes (console, json, gui, screenshot) are chosen as a whole: modes
// that contradict each other are refused, and a mode on the command line
// replaces every mode the profile names. Where neither names one, the
// display stays DisplayMode::Default, for the program to choose when it
// can see which displays answer (main.cpp).
// Called once, on the main thread.

#include <string>
#include <variant>

#include "apps/suite/SecurityCommand.h"
#include "apps/suite/Settings.h"

namespace suite {

// The program is to stop at once: with usage after a malformed option (2),
// after --help or --version (0), or with a profile's error naming its file,
// and its line where one is wrong (2).
struct OptionsExit {
  int code = 0;
  std::string text;  // for standard error (or standard output after --help)
};

// With the `security` subcommand, the command to carry out instead of the
// suite (SecurityCommand.h).
std::variant<Settings, OptionsExit, SecurityCommand> ParseOptions(int argc, const char* const* argv);

}  // namespace suite
