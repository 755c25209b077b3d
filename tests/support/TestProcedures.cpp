/*
 * Both procedures only throw, and other code reaches them through their descriptors.
 */
#include "tests/support/TestProcedures.h"

#include <stdexcept>

namespace runtime::testing {
namespace {

void Fails() { throw std::runtime_error("sin papel"); }
void Repeats(const char* text) { throw std::runtime_error(text); }

}  // namespace

// constinit forbids dynamic initialization, so no start-up order matters.
constinit const NamedProcedure kFails{"Prueba:Falla", &Fails};
constinit const NamedTextProcedure kRepeats{"Prueba:Repite", &Repeats};

}  // namespace runtime::testing
