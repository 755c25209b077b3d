#pragma once
// A plain model of the profile reader for the fuzz target: the entries a
// profile text must give, or the line of its first error. Written from the
// reader's contract (apps/host/ProfileReader.h).

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "apps/host/ProfileReader.h"

namespace fuzz {

struct ProfileModelError {
  int line = 0;
};

std::variant<std::vector<hostkit::ProfileEntry>, ProfileModelError> ParseProfileModel(std::string_view text);

// Entries written back as a profile, one a line, every value quoted.
std::string RenderProfile(const std::vector<hostkit::ProfileEntry>& entries);

}  // namespace fuzz
