#pragma once

// The byte offset of a data member, from a pointer to member. offsetof needs
// the member's name; sorting and look-up get a pointer to member, so measure
// it on a real object instead of casting a null pointer.

#include <cstddef>
#include <memory>
#include <type_traits>

namespace runtime {

template <class R, class M>
std::size_t MemberOffset(M R::*member) {
  static_assert(std::is_standard_layout_v<R>, "a record must be standard layout");
  static_assert(std::is_default_constructible_v<R>, "a record must be default constructible");
  // Aligned generously, so that the member's address is as aligned as its
  // offset allows even in a packed record.
  alignas(alignof(std::max_align_t)) const R probe{};
  const auto* base = reinterpret_cast<const unsigned char*>(std::addressof(probe));
  const auto* field = reinterpret_cast<const unsigned char*>(std::addressof(probe.*member));
  return static_cast<std::size_t>(field - base);
}

}  // namespace runtime
