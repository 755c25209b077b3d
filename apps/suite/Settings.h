#pragma once
// What the suite runs with, from its command line or its profile file
// (Options.h). Texts are ISO 8859-1, as everything inside the process.

#include <array>
#include <cstdint>
#include <string>

#include "display/console/Console.h"
#include "siblings/kvb40/Kvb40.h"

namespace suite {

// Where the suite shows its windows. The console is the only display so far;
// a desktop display joins here.
enum class DisplayMode { Console };

struct Settings {
  std::string user;         // KVB:USUARIO
  std::string application;  // KVB:APLICACION
  std::string group;        // KVB:GRUPO
  std::string process;      // KVB:PROCESO when the tree opens
  bool hide_after_launch = false;  // KVB:OCULTAARBOL "1"
  std::string boton;        // GLO:BOTON
  std::array<std::uint8_t, 4> flags{1, 1, 1, 1};  // KVB:A_ADI, A_MOD, A_BOR, A_VERONLY
  std::uint8_t request = 0;  // GLOBALREQUEST of each tree's thread
  std::string version;      // KVB:CNFOPCION
  kvb40::Answers answers;   // what the system services answer

  DisplayMode display = DisplayMode::Console;
  console::OutputFormat format = console::OutputFormat::Text;
  console::OpenAtStart open = console::OpenAtStart::Yes;
};

}  // namespace suite
