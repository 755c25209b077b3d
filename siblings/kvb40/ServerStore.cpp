#include "siblings/kvb40/ServerStore.h"

namespace kvb40 {

std::shared_ptr<SecurityStore> OpenServerStore(const StoreLocator& locator, Making, std::string& error) {
  error = locator.Name() + ": this build reaches no database server";
  return nullptr;
}

}  // namespace kvb40
