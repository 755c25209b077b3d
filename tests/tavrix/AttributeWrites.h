#pragma once
// Test help: the runtime's "hide" and "attribute" traces as one kind of write,
// (control, number, value), with the Hide attribute under its own number, so
// that a spy sees the writes of a window in the order the thread made them.

#include <cstdint>
#include <optional>
#include <variant>

#include "runtime/trace/Trace.h"

namespace tavrix::test {

// The number under which a write of the Hide attribute is reported.
inline constexpr int kHideAttribute = -1;

struct AttributeWrite {
  int control = 0;
  int number = 0;
  std::int64_t value = 0;
};

// The write a trace reports; nullopt for every other trace.
inline std::optional<AttributeWrite> AttributeWriteOf(const runtime::TraceEvent& event) {
  const auto integer = [](const runtime::TraceValue& value) -> std::int64_t {
    const auto* number = std::get_if<std::int64_t>(&value.Get());
    return number == nullptr ? 0 : *number;
  };
  const int control = static_cast<int>(integer(event["control"]));
  if (event.kind == "hide") {
    const auto* hidden = std::get_if<bool>(&event["hide"].Get());
    return AttributeWrite{control, kHideAttribute, hidden != nullptr && *hidden ? 1 : 0};
  }
  if (event.kind == "attribute") {
    return AttributeWrite{control, static_cast<int>(integer(event["attribute"])), integer(event["value"])};
  }
  return std::nullopt;
}

}  // namespace tavrix::test
