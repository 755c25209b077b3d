/*
 * Checks the translation between key names and key codes in both directions, the mnemonic key
 * taken from a caption, and which keys a window accepts. A code is a base key combined with
 * modifier bits, so most cases compare plain integers. The tests share no state and can run in any
 * order.
 */
#include "runtime/window/Keys.h"

#include <gtest/gtest.h>

namespace runtime::key {
namespace {

TEST(KeyNames, CanonicalNamesRoundTrip) {
  struct Case {
    const char* name;
    int code;
  };
  // Alt adds 0x400 to the base code: f11 is 0x7A, so alt+f11 is 0x47A. These names are the ones
  // Name() gives back, with modifiers in the order ctrl, alt, shift.
  const Case cases[] = {
      {"alt+f11", 0x47A},
      {"alt+f12", 0x47B},
      {"enter", kEnter},
      {"esc", kEsc},
      {"f1", 0x70},
      {"f12", 0x7B},
      {"a", 'A'},
      {"z", 'Z'},
      {"0", '0'},
      {"9", '9'},
      {"left", kLeft},
      {"up", kUp},
      {"right", kRight},
      {"down", kDown},
      {"mouseleft", 1},
      {"mouseleft2", 5},
      {"mouseright2", 6},
      {"ctrl+shift+a", kCtrl | kShift | 'A'},
      {"alt+e", kAlt | 'E'},
      {"ctrl+alt+shift+delete", kCtrl | kAlt | kShift | kDelete},
      {"tab", kTab},
      {"space", kSpace},
      {"pgdn", kPgDn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FromName(c.name), c.code);
    EXPECT_EQ(Name(c.code), c.name);
  }
}

// Goes one way only: Name() answers with the canonical spelling, so "mouse5" would come back as
// "mouseleft2".
TEST(KeyNames, AcceptsAnyCaseAliasesAndModifierOrder) {
  EXPECT_EQ(FromName("ALT+F11"), 0x47A);
  EXPECT_EQ(FromName("Shift+Ctrl+A"), kCtrl | kShift | 'A');
  EXPECT_EQ(FromName("escape"), kEsc);
  EXPECT_EQ(FromName("return"), kEnter);
  EXPECT_EQ(FromName("mouse5"), kMouseLeft2);
}

TEST(KeyNames, RefusesUnknownNames) {
  // Among these are a modifier without a key, a key without its modifier, a repeated modifier, and
  // numbers just past the range, such as f13 and mouse10.
  for (const char* name :
       {"", "f0", "f13", "alt+", "+a", "alt+alt+a", "meta+a", "ab", "mouse10", "alt+f11+", "0x100"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FromName(name), std::nullopt);
  }
}

TEST(KeyNames, CodeWithoutANameRoundTripsThroughHex) {
  // The modifier keeps its name and only the base code turns into hex, in lower case.
  const int code = kAlt | 0x2F;
  EXPECT_EQ(Name(code), "alt+0x2f");
  EXPECT_EQ(FromName(Name(code)), code);
}

TEST(KeyCodes, OnlyCodesOneToNineAreMouseKeys) {
  EXPECT_FALSE(IsMouseKey(0));
  EXPECT_TRUE(IsMouseKey(kMouseLeft));
  EXPECT_TRUE(IsMouseKey(kMouseLeft2));
  EXPECT_TRUE(IsMouseKey(kLastMouseKey));
  EXPECT_FALSE(IsMouseKey(kEnter));
  // Windows' own virtual-key codes for Backspace and Tab are 8 and 9, inside the mouse range, so
  // the constants here must differ from them.
  EXPECT_FALSE(IsMouseKey(kBackspace));
  EXPECT_FALSE(IsMouseKey(kTab));
  // A modifier bit takes the code out of the range: 0x400 | 5 is 0x405.
  EXPECT_FALSE(IsMouseKey(kAlt | kMouseLeft2));
}

TEST(MnemonicKey, IsAltWithTheLetterAfterALoneAmpersand) {
  struct Case {
    const char* caption;
    std::optional<int> key;
  };
  // In "Copia && &Pega" the first two ampersands are consumed as a pair, and the third marks P. A
  // mark before a space or at the end gives no key, and "&cerrar" gives the capital C, as letter
  // codes are capitals.
  const Case cases[] = {
      {"&Expandir Todo", kAlt | 'E'},  {"&cerrar", kAlt | 'C'},
      {"Paso &2", kAlt | '2'},         {"Copia && &Pega", kAlt | 'P'},  // "&&" is an ampersand, not a mark
      {"Contraer Todo", std::nullopt}, {"A && B", std::nullopt},
      {"Fin&", std::nullopt},          {"&\xF1o", std::nullopt},  // no key code for a letter beyond ASCII
      {"& espacio", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(MnemonicKey(c.caption), c.key);
  }
}

// The button and the prompt both carry a mnemonic, so the control's kind alone decides between
// them.
TEST(WindowTakesKey, AnAlertedKeyOrAButtonsMnemonicAndNothingElse) {
  WindowSnapshot window;
  window.alerted_keys = {kAlt | kF12};
  ControlSnapshot button;
  button.kind = ControlKind::Button;
  button.text = "&Expandir Todo";
  ControlSnapshot prompt;
  prompt.kind = ControlKind::Prompt;
  prompt.text = "&Grupo:";
  window.controls = {button, prompt};
  EXPECT_TRUE(WindowTakesKey(window, kAlt | kF12));
  EXPECT_TRUE(WindowTakesKey(window, *MnemonicKey("&Expandir Todo")));
  EXPECT_FALSE(WindowTakesKey(window, *MnemonicKey("&Grupo:"))) << "a prompt presses nothing";
  EXPECT_FALSE(WindowTakesKey(window, kF12)) << "F12 without Alt";
}

}  // namespace
}  // namespace runtime::key
