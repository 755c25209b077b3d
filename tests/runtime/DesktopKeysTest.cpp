/*
 * Checks which keys the window gets when no control has used them, by turning key names into codes
 * and asking the rule about each code.
 */
#include "runtime/window/DesktopKeys.h"

#include <gtest/gtest.h>

#include "runtime/window/Keys.h"

namespace runtime::key {
namespace {

TEST(DesktopKeys, TheWindowHearsEscapeFunctionKeysAndAltOfWhatNoControlTook) {
  // Alt makes even Down and Enter the window's, but Alt+F4 is left out, with Ctrl as well, while
  // F4 alone is heard.
  struct Case {
    const char* key;
    bool hears;
  } const cases[] = {
      {"esc", true},          {"f1", true},          {"f12", true},         {"shift+f5", true},  {"ctrl+f3", true},
      {"alt+e", true},        {"alt+shift+x", true}, {"alt+down", true},    {"alt+enter", true}, {"alt+f4", false},
      {"ctrl+alt+f4", false}, {"f4", true},          {"a", false},          {"shift+a", false},  {"ctrl+a", false},
      {"7", false},           {"enter", false},      {"ctrl+enter", false}, {"tab", false},      {"shift+tab", false},
      {"space", false},       {"backspace", false},  {"delete", false},     {"down", false},     {"pgdn", false},
      {"home", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::optional<int> code = FromName(c.key);
    // A name that gives no code must stop the test here, as the code is dereferenced next.
    ASSERT_TRUE(code);
    EXPECT_EQ(WindowHearsUntakenKey(*code), c.hears);
  }
}

}  // namespace
}  // namespace runtime::key
