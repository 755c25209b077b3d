#include "runtime/thread/ProcedureNames.h"

#include <cstdio>
#include <cstring>

#include "runtime/thread/Thread.h"

namespace runtime {

namespace detail {

namespace {

// The one address of an entry point, whoever took it. On Windows the address
// of another DLL's function, taken where the compiler needs a constant (a
// static table of procedures), is that of an import thunk in the taker's own
// image: a jump through the import slot that holds the function's real
// address. Each module then has an address of its own for the same
// procedure; the thunk is followed to the function, so that a procedure
// named by its library is found by the name wherever its address was taken.
std::uintptr_t EntryAddress(std::uintptr_t address) {
#if defined(_WIN32)
  for (int hops = 0; hops < 4 && address != 0; ++hops) {
    const auto* code = reinterpret_cast<const unsigned char*>(address);
    if (code[0] != 0xFF || code[1] != 0x25) break;  // jmp [slot]
    std::int32_t operand;
    std::memcpy(&operand, code + 2, sizeof operand);
#if defined(_WIN64)
    const std::uintptr_t slot = address + 6 + static_cast<std::intptr_t>(operand);  // relative to the next instruction
#else
    const std::uintptr_t slot = static_cast<std::uint32_t>(operand);  // absolute
#endif
    std::memcpy(&address, reinterpret_cast<const void*>(slot), sizeof address);
  }
#endif
  return address;
}

}  // namespace

ProcedureNames& ProcedureNames::Get() {
  static ProcedureNames* names = new ProcedureNames();
  return *names;
}

void ProcedureNames::Name(std::uintptr_t address, std::string_view name) {
  std::lock_guard lock(mutex_);
  names_[EntryAddress(address)] = std::string(name);
}

std::string ProcedureNames::Lookup(std::uintptr_t address) const {
  {
    std::lock_guard lock(mutex_);
    auto it = names_.find(EntryAddress(address));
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
