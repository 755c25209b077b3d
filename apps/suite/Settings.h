#pragma once
// What the suite runs with, from its command line or its profile file
// (Options.h): the host kit's settings, which the kit applies for the module
// (apps/host/Settings.h), and how the suite shows itself. Texts are ISO
// 8859-1, as everything inside the process.

#include <string>
#include <vector>

#include "apps/host/Settings.h"
#include "apps/treeconsole/TreeConsole.h"

namespace suite {

// Where the suite shows its windows: the text console, the desktop (Qt), or
// the console's commands with a picture of the tree window at the end.
// Default: the desktop where a graphical display exists, else the console.
enum class DisplayMode { Default, Console, Gui, Screenshot };

struct Settings : hostkit::Settings {
  DisplayMode display = DisplayMode::Default;
  std::string screenshot;  // --screenshot: the PNG file to write, as given
  treeconsole::OutputFormat format = treeconsole::OutputFormat::Text;
  treeconsole::EventFormat events = treeconsole::EventFormat::Words;  // --events: their JSON in text mode
  treeconsole::OpenAtStart open = treeconsole::OpenAtStart::Yes;
  // The settings given that a security database replaces (--group, --allow,
  // ...), by name, so that the two are never given together.
  std::vector<std::string> answer_settings;
  // One line for standard error before the suite starts (a password given
  // on the command line); empty for none.
  std::string warning;
};

}  // namespace suite
