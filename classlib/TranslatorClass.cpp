/*
 * Looks up whole texts in a map behind a reader-writer lock: translating threads share the lock,
 * while a change to the table holds it alone. A text that is not found comes back unchanged.
 */
#include "classlib/TranslatorClass.h"

#include <map>
#include <mutex>
#include <shared_mutex>

namespace classlib {

struct TranslatorClass::Private {
  // Windows translate far more often than translations are added.
  mutable std::shared_mutex mutex;
  // std::less<> lets find take a string_view without building a std::string first.
  std::map<std::string, std::string, std::less<>> table;  // guarded by mutex
};

TranslatorClass::TranslatorClass() : private_(std::make_unique<Private>()) {}
TranslatorClass::~TranslatorClass() = default;

void TranslatorClass::Init() {
  std::unique_lock lock(private_->mutex);
  private_->table.clear();
}

void TranslatorClass::Kill() {
  std::unique_lock lock(private_->mutex);
  private_->table.clear();
}

void TranslatorClass::AddTranslation(std::string_view from, std::string_view to) {
  std::unique_lock lock(private_->mutex);
  private_->table.insert_or_assign(std::string(from), std::string(to));
}

std::string TranslatorClass::Translate(std::string_view text) const {
  std::shared_lock lock(private_->mutex);
  auto found = private_->table.find(text);
  // The result is copied under the lock, as the entry may be replaced once it is released.
  return found == private_->table.end() ? std::string(text) : found->second;
}

}  // namespace classlib
