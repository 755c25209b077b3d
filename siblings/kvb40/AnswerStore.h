#pragma once
// The answers the services give without a database, as the host or a test
// configured them (Configure, Kvb40.h), as a security store: they answer
// every user, application and group alike, from the keys they allow and
// deny, one read-rights value and each control's two characters, and
// nothing can be written to them. Immutable once made; any thread.

#include <memory>
#include <string>
#include <string_view>

#include "siblings/kvb40/Export.h"
#include "siblings/kvb40/Kvb40.h"

namespace kvb40 {

class SecurityStore;

KVB40_API std::shared_ptr<SecurityStore> AnswersStore(Answers answers);
// The answers of a store that AnswersStore made; nullptr for any other.
KVB40_API const Answers* AnswersOf(const SecurityStore& store);

// How keys and control names compare: without trailing blanks, in upper case.
KVB40_API std::string Key(std::string_view text);

}  // namespace kvb40
