#pragma once
// What the program says of itself at --version, set by the build
// (cmake/Version.cmake): the project's version and the commit the sources
// were at when the build was configured.

namespace suite {

extern const char* const kProgramVersion;  // "0.1.0"
extern const char* const
    kBuiltFromCommit;  // "git describe" ("c11d5a3", "v0.1.0-3-gc11d5a3-dirty"); empty where unknown

}  // namespace suite
