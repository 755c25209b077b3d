#pragma once
// The security store on a database server, reached through ODBC.

#include <memory>
#include <string>

#include "siblings/kvb40/Export.h"
#include "siblings/kvb40/SecurityStore.h"

namespace kvb40 {

// The server that `locator` names (a server's locator).
KVB40_API std::shared_ptr<SecurityStore> OpenServerStore(const StoreLocator& locator, Making making,
                                                         std::string& error);

}  // namespace kvb40
