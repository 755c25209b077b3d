#pragma once
// The answers the services give, as the host or a test configured them.
// Configure may race with calls from any window thread: every read takes a
// consistent copy under the store's lock.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "siblings/kvb40/Export.h"
#include "siblings/kvb40/Kvb40.h"

namespace kvb40 {

class KVB40_API AnswerStore {
 public:
  static AnswerStore& Instance();

  void Set(Answers answers);
  Answers Get() const;

  bool Grants(std::string_view procedure) const { return !Refuses(procedure); }
  // Why the answers refuse the procedure; nullopt when they grant it.
  std::optional<RefusalCause> Refuses(std::string_view procedure) const;
  std::string ReadRights() const;
  // The control's two characters, blank-padded; two blanks when not configured.
  std::string ControlRights(std::string_view control) const;

 private:
  mutable std::mutex mutex_;
  Answers answers_;  // guarded by mutex_
};

// How keys and control names compare: without trailing blanks, in upper case.
KVB40_API std::string Key(std::string_view text);

}  // namespace kvb40
