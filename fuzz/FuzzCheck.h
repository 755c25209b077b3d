#pragma once
// A failed property in a fuzz target: says which and stops the process, so
// that libFuzzer keeps the input that broke it as a crash artifact. The
// checks stay on in every build type.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (false)
