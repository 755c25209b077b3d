#pragma once
// The entry points of a program that links libtavrix.so (the tests, the
// benchmarks), for the kit's Host and StartTree. The suite does not link the
// module; it loads it (Host::LoadModule).

#include "apps/host/Module.h"
#include "tavrix/module/Exports.h"

namespace hostkit {

inline ModuleEntries LinkedModule() { return {&::INIT, &::KILL, &::TreeApp}; }

}  // namespace hostkit
