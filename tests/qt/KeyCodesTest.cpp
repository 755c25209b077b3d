/*
 * Checks that a Qt key with its modifiers becomes the same code that the runtime gives the key's
 * name, and that keys without a code yield no value.
 */
#include "display/qt/KeyCodes.h"

#include <gtest/gtest.h>

#include "runtime/window/Keys.h"

namespace qttest {
namespace {

TEST(KeyCodes, QtKeysBecomeTheRuntimesCodes) {
  using runtime::key::FromName;
  struct Case {
    int qt_key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
  } const cases[] = {
      {Qt::Key_F11, Qt::AltModifier, "alt+f11"},
      {Qt::Key_F12, Qt::AltModifier, "alt+f12"},
      {Qt::Key_E, Qt::AltModifier, "alt+e"},
      {Qt::Key_F1, Qt::NoModifier, "f1"},
      {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "ctrl+shift+a"},
      {Qt::Key_Return, Qt::NoModifier, "enter"},
      {Qt::Key_Enter, Qt::KeypadModifier, "enter"},
      {Qt::Key_Escape, Qt::NoModifier, "esc"},
      {Qt::Key_Down, Qt::NoModifier, "down"},
      {Qt::Key_7, Qt::NoModifier, "7"},
  };
  for (const Case& c : cases) {
    // Both sides are optionals: without this assertion, an unknown name would equal an
    // untranslated key and the case would pass.
    const std::optional<int> expected = FromName(c.name);
    ASSERT_TRUE(expected) << c.name;
    EXPECT_EQ(qtdisplay::RuntimeKeyCode(c.qt_key, c.modifiers), expected) << c.name;
  }
  // A literal value, because the table would not notice a change made to both sides alike.
  EXPECT_EQ(qtdisplay::RuntimeKeyCode(Qt::Key_F12, Qt::AltModifier), 0x47B);
  EXPECT_FALSE(qtdisplay::RuntimeKeyCode(Qt::Key_Alt, Qt::AltModifier)) << "a lone modifier is no key";
  EXPECT_FALSE(qtdisplay::RuntimeKeyCode(Qt::Key_Dead_Acute, Qt::NoModifier));
}

}  // namespace
}  // namespace qttest
