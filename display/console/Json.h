#pragma once
// The JSON type of the console's output: objects keep their keys in the order
// they were written, so that every line reads in the contract's order.

#include <string>

#include <nlohmann/json.hpp>

namespace console {

using Json = nlohmann::ordered_json;

// The value on one line, as the console prints it; a text that is not
// well-formed UTF-8 is written with U+FFFD in place of its ill-formed parts.
inline std::string OneLine(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A member of an object, null when it is missing or `object` is no object
// (a const json's operator[] must not be asked for a missing key).
inline const Json& Member(const Json& object, const char* key) {
  static const Json kNull;
  if (!object.is_object()) return kNull;
  const auto it = object.find(key);
  return it == object.end() ? kNull : *it;
}

}  // namespace console
