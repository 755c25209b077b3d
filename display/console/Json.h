#pragma once
// The JSON type of the console's output: objects keep their keys in the order
// they were written, so that every line reads in the contract's order.

#include <nlohmann/json.hpp>

namespace console {
using Json = nlohmann::ordered_json;
}  // namespace console
