#pragma once
// Entry point -> the name traces report for it. Names are given once, when a
// library is loaded, and read on every start.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/base/Export.h"

namespace runtime::detail {

class TAVRT_API ProcedureNames {
 public:
  static ProcedureNames& Get();

  void Name(std::uintptr_t address, std::string_view name);
  // The given name, or a stable one made from the address.
  std::string Lookup(std::uintptr_t address) const;

 private:
  ProcedureNames() = default;

  mutable std::mutex mutex_;
  std::unordered_map<std::uintptr_t, std::string> names_;  // guarded by mutex_
};

}  // namespace runtime::detail
