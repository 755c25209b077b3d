#include "siblings/kvb40/AnswerStore.h"

#include <algorithm>
#include <utility>

#include "runtime/text/Text.h"

namespace kvb40 {

std::string Key(std::string_view text) { return runtime::Upper(runtime::Clip(text)); }

AnswerStore& AnswerStore::Instance() {
  static AnswerStore store;
  return store;
}

void AnswerStore::Set(Answers answers) {
  std::lock_guard lock(mutex_);
  answers_ = std::move(answers);
}

Answers AnswerStore::Get() const {
  std::lock_guard lock(mutex_);
  return answers_;
}

std::optional<RefusalCause> AnswerStore::Refuses(std::string_view procedure) const {
  const std::string key = Key(procedure);
  const auto same = [&key](const std::string& listed) { return Key(listed) == key; };
  std::lock_guard lock(mutex_);
  if (answers_.allow && answers_.allow->empty()) return RefusalCause::NothingAllowed;
  if (std::any_of(answers_.deny.begin(), answers_.deny.end(), same)) return RefusalCause::Denied;
  if (answers_.allow && std::none_of(answers_.allow->begin(), answers_.allow->end(), same)) {
    return RefusalCause::NotAllowed;
  }
  return std::nullopt;
}

std::string AnswerStore::ReadRights() const {
  std::lock_guard lock(mutex_);
  return answers_.read_rights;
}

std::string AnswerStore::ControlRights(std::string_view control) const {
  constexpr std::size_t kRightsSize = 2;
  const std::string key = Key(control);
  std::string rights;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [name, value] : answers_.controls) {
      if (Key(name) == key) {
        rights = value;
        break;
      }
    }
  }
  rights.resize(kRightsSize, ' ');
  return rights;
}

}  // namespace kvb40
