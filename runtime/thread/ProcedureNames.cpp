#include "runtime/thread/ProcedureNames.h"

#include <cstdio>

#include "runtime/thread/Thread.h"

namespace runtime {

namespace detail {

ProcedureNames& ProcedureNames::Get() {
  static ProcedureNames* names = new ProcedureNames();
  return *names;
}

void ProcedureNames::Name(std::uintptr_t address, std::string_view name) {
  std::lock_guard lock(mutex_);
  names_[address] = std::string(name);
}

std::string ProcedureNames::Lookup(std::uintptr_t address) const {
  {
    std::lock_guard lock(mutex_);
    auto it = names_.find(address);
    if (it != names_.end()) return it->second;
  }
  char text[2 + 2 * sizeof(std::uintptr_t) + 1];
  std::snprintf(text, sizeof text, "0x%jx", static_cast<std::uintmax_t>(address));
  return text;
}

}  // namespace detail

void NameProcedure(Procedure procedure, std::string_view name) {
  detail::ProcedureNames::Get().Name(reinterpret_cast<std::uintptr_t>(procedure), name);
}

void NameProcedure(TextProcedure procedure, std::string_view name) {
  detail::ProcedureNames::Get().Name(reinterpret_cast<std::uintptr_t>(procedure), name);
}

std::string ProcedureName(Procedure procedure) {
  return detail::ProcedureNames::Get().Lookup(reinterpret_cast<std::uintptr_t>(procedure));
}

std::string ProcedureName(TextProcedure procedure) {
  return detail::ProcedureNames::Get().Lookup(reinterpret_cast<std::uintptr_t>(procedure));
}

}  // namespace runtime
