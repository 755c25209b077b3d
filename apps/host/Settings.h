#pragma once
// What a host of the module holds when a tree opens: the shared values it
// sets in the shared data library, the request on each tree's thread and
// what the system services answer. The suite reads them from its command
// line and profile (apps/suite/Options.h); a test or a benchmark fills them
// in itself. Texts are ISO 8859-1, as everything inside the process. Plain
// data; the kit applies it (Host.h).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "siblings/kvb40/Kvb40.h"
#include "siblings/kvb40/StoreLocator.h"
#include "tavrix/module/Interface.h"

namespace hostkit {

struct Settings {
  std::string user;                               // KVB:USUARIO
  std::string application;                        // KVB:APLICACION
  std::string group;                              // KVB:GRUPO
  std::string process;                            // KVB:PROCESO when the tree opens
  std::string hide_after_launch;                  // KVB:OCULTAARBOL: tavrix::kHideAfterLaunch, or empty
  std::string boton;                              // GLO:BOTON
  std::array<std::uint8_t, 4> flags{1, 1, 1, 1};  // KVB:A_ADI, A_MOD, A_BOR, A_VERONLY
  std::uint8_t request = 0;                       // GLOBALREQUEST of each tree's thread
  std::string suite_version;                      // KVB:CNFOPCION
  std::uint8_t search_accents = 0;                // GLO:ACENTOS: 1 for a search that ignores accents
  kvb40::Answers answers;                         // what the system services answer without a database
  // The security store the system services answer from instead (a file or
  // a database server; none: the answers). KVB:GRUPO then comes from the
  // user's record and `group` and `answers` are not used.
  std::optional<kvb40::StoreLocator> security_db;
};

}  // namespace hostkit
