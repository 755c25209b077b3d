// Every sibling library's start-up and shutdown, as the module calls them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SiblingTest.h"
#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"
#include "siblings/berko/Berko.h"
#include "siblings/gostu/Gostu.h"
#include "siblings/kit/CallTrace.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/nux/Nux.h"
#include "siblings/padreno/Dreno.h"
#include "siblings/rq40/Rq40.h"
#include "siblings/wupa/Wupa.h"
#include "siblings/zept9/Zept9.h"

namespace {

// The same text on every system, whatever its printf makes of a pointer, so
// that a script reads the same trace on Linux and on Windows.
TEST(CallTrace, APointerIsItsKindAndItsAddressInHex) {
  // Lower-case digits without leading zeros. The second address has the top bit of 32 set, so text
  // made through a signed 32-bit number would come out wrong.
  EXPECT_EQ(siblingkit::PointerText("ErrorClass", reinterpret_cast<const void*>(std::uintptr_t{0x1f2e})),
            "ErrorClass@0x1f2e");
  EXPECT_EQ(siblingkit::PointerText("INIClass", reinterpret_cast<const void*>(std::uintptr_t{0xfedcba98})),
            "INIClass@0xfedcba98");
}

// All libraries share these two signatures, which lets one loop drive them through plain function
// pointers.
struct Library {
  const char* name;
  void (*init)(classlib::ErrorClass*, classlib::INIClass*);
  void (*kill)();
};

// A new library needs only a row here. The name must be the one its trace lines begin with, as the
// expected text is built from it.
const Library kLibraries[] = {
    {"RQ40", &rq40::INIT, &rq40::KILL},    {"KVB40", &kvb40::INIT, &kvb40::KILL},
    {"BERKO", &berko::INIT, &berko::KILL}, {"WUPA", &wupa::INIT, &wupa::KILL},
    {"ZEPT9", &zept9::INIT, &zept9::KILL}, {"PADRENO", &padreno::INIT, &padreno::KILL},
    {"NUX", &nux::INIT, &nux::KILL},       {"GOSTU", &gostu::INIT, &gostu::KILL},
};

TEST(Lifecycle, EveryInitAndKillIsTracedWithItsName) {
  classlib::ErrorClass errors;
  classlib::INIClass ini;
  const std::string errors_text = siblingkit::PointerText("ErrorClass", &errors);
  const std::string ini_text = siblingkit::PointerText("INIClass", &ini);
  // Same kind, other object: the texts must differ, or a library that passed on the wrong pointer
  // could go unnoticed below.
  EXPECT_NE(errors_text, siblingkit::PointerText("ErrorClass", &ini));

  siblingtest::TraceSpy spy;
  std::vector<std::string> expected;
  for (const Library& library : kLibraries) {
    library.init(&errors, &ini);
    // Null arguments are allowed and are traced as a bare null, without the quotes that a
    // pointer's text gets.
    library.init(nullptr, &ini);
    library.init(nullptr, nullptr);
    library.kill();
    const std::string name = library.name;
    expected.push_back(R"({"call":")" + name + R"(:INIT","args":[")" + errors_text + R"(",")" + ini_text +
                       R"("],"result":null})");
    expected.push_back(R"({"call":")" + name + R"(:INIT","args":[null,")" + ini_text + R"("],"result":null})");
    expected.push_back(R"({"call":")" + name + R"(:INIT","args":[null,null],"result":null})");
    expected.push_back(R"({"call":")" + name + R"(:KILL","args":[],"result":null})");
  }
  // Compares the complete list, so an extra, missing or misplaced event of any library fails too.
  EXPECT_EQ(spy.Events(), expected);
}

}  // namespace
