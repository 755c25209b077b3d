#pragma once
// A procedure as Start() knows it: its entry point together with the name
// under which traces and failure reports give it ("Berko:BrwARH"). The library
// that owns a procedure defines its descriptor once, as a constant, and
// exports it; whoever starts the procedure passes that descriptor. The name
// travels with the entry point, so nothing is ever learnt from the entry's
// address, which need not be the same in every image that takes it (on
// Windows, another DLL's function taken for a static table is an import stub
// of the taker's own).
//
// A library defines its descriptors constinit, so that they hold their values
// before any code of the process runs: another image's table that refers to
// one is built while that image loads, whichever library loads first. Plain
// constant data: read from any thread. Start() copies the name, so a
// descriptor need only outlive the call.

#include <string_view>

namespace runtime {

using Procedure = void (*)();
using TextProcedure = void (*)(const char* text);

struct NamedProcedure {
  std::string_view name;
  Procedure entry = nullptr;
};

// A procedure started with one text parameter.
struct NamedTextProcedure {
  std::string_view name;
  TextProcedure entry = nullptr;
};

}  // namespace runtime
