#pragma once
// For tests only: a library that owns two procedures and exports their
// descriptors, as a sibling library does, so that a test starts a procedure
// that lives in another image (on Windows another DLL) and sees what the
// runtime reports of it. Both end by an exception.

#include "runtime/thread/NamedProcedure.h"

#if defined(_WIN32)
#if defined(TAVRIX_TEST_PROCEDURES_BUILDING)
#define TEST_PROCEDURES_API __declspec(dllexport)
#else
#define TEST_PROCEDURES_API __declspec(dllimport)
#endif
#else
#define TEST_PROCEDURES_API
#endif

namespace runtime::testing {

// "Prueba:Falla": throws a std::runtime_error("sin papel").
TEST_PROCEDURES_API extern const NamedProcedure kFails;
// "Prueba:Repite": throws a std::runtime_error whose what() is its text.
TEST_PROCEDURES_API extern const NamedTextProcedure kRepeats;

}  // namespace runtime::testing
