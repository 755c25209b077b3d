/*
 * Translates key codes to and from their names, finds the key that a caption marks, and tells
 * whether a window claims a key. A name is lower-cased, loses its modifiers from the left, and has
 * its last part resolved through the name table and then by pattern. The way back writes the
 * modifiers in table order and then the base key. The functions share constant tables and no other
 * state.
 */
#include "runtime/window/Keys.h"

#include <array>
#include <cstdio>

#include "runtime/text/Text.h"

namespace runtime::key {
namespace {

struct KeyName {
  int code;
  std::string_view name;
};

// The first name of a code is its canonical one; the rest are accepted
// spellings.
constexpr std::array kNames{
    KeyName{kMouseLeft, "mouseleft"},
    KeyName{kMouseRight, "mouseright"},
    KeyName{kMouseCenter, "mousecenter"},
    KeyName{kMouseLeft2, "mouseleft2"},
    KeyName{kMouseRight2, "mouseright2"},
    KeyName{kMouseCenter2, "mousecenter2"},
    KeyName{kBackspace, "backspace"},
    KeyName{kTab, "tab"},
    KeyName{kEnter, "enter"},
    KeyName{kEnter, "return"},
    KeyName{kEsc, "esc"},
    KeyName{kEsc, "escape"},
    KeyName{kSpace, "space"},
    KeyName{kPgUp, "pgup"},
    KeyName{kPgUp, "pageup"},
    KeyName{kPgDn, "pgdn"},
    KeyName{kPgDn, "pagedown"},
    KeyName{kEnd, "end"},
    KeyName{kHome, "home"},
    KeyName{kLeft, "left"},
    KeyName{kUp, "up"},
    KeyName{kRight, "right"},
    KeyName{kDown, "down"},
    KeyName{0x2D, "insert"},
    KeyName{0x2D, "ins"},
    KeyName{kDelete, "delete"},
    KeyName{kDelete, "del"},
};

struct Modifier {
  int bit;
  std::string_view name;
};
// Canonical order of the modifiers in a name.
constexpr std::array kModifiers{Modifier{kCtrl, "ctrl"}, Modifier{kAlt, "alt"}, Modifier{kShift, "shift"}};

// Four digits at most, so the value cannot overflow an int. Signs, spaces and upper-case hex
// digits are refused.
std::optional<int> ParseNumber(std::string_view digits, int base) {
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    if (digit >= base) return std::nullopt;
    value = value * base + digit;
  }
  return value;
}

// The key without modifiers.
std::optional<int> BaseFromName(std::string_view name) {
  // The table goes first, so the patterns below see only names it lacks, such as a, 7, f11 or
  // 0x2c.
  for (const KeyName& entry : kNames) {
    if (entry.name == name) return entry.code;
  }
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= '0' && c <= '9') return static_cast<int>(c);
  }
  if (name.size() >= 2 && name[0] == 'f') {
    const std::optional<int> number = ParseNumber(name.substr(1), 10);
    // f11 gives 0x70 + 11 - 1 = 0x7A; f0 and f13 match no later pattern and end as nullopt.
    if (number && *number >= 1 && *number <= 12) return kF1 + *number - 1;
  }
  if (name.starts_with("mouse")) {
    // Needed for mouse4, which has no table entry; mouse2 is accepted too and equals mouseright.
    const std::optional<int> number = ParseNumber(name.substr(5), 10);
    if (number && IsMouseKey(*number)) return *number;
  }
  // A code without a name of its own, as Name() writes it.
  if (name.starts_with("0x")) {
    const std::optional<int> number = ParseNumber(name.substr(2), 16);
    if (number && *number >= 1 && *number <= 0xFF) return *number;
  }
  return std::nullopt;
}

// The first table match wins, so 0x0D is written enter, not return. A code without a name becomes
// two hex digits, as 0x2c, which BaseFromName reads back; 0 becomes 0x00, which it refuses.
std::string BaseName(int base) {
  for (const KeyName& entry : kNames) {
    if (entry.code == base) return std::string(entry.name);
  }
  if (base >= 'A' && base <= 'Z') return std::string(1, Lower(static_cast<char>(base), Letters::Ascii));
  if (base >= '0' && base <= '9') return std::string(1, static_cast<char>(base));
  if (base >= kF1 && base <= kF12) return "f" + std::to_string(base - kF1 + 1);
  if (IsMouseKey(base)) return "mouse" + std::to_string(base);
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02x", base & 0xFF);
  return hex;
}

}  // namespace

std::optional<int> FromName(std::string_view name) {
  // Key names are ASCII; a name typed in UTF-8 keeps its other bytes.
  const std::string lower = Lower(name, Letters::Ascii);
  std::string_view rest = lower;
  int modifiers = 0;
  // "alt+f11": every part before the last one is a modifier, each at most once.
  for (std::size_t plus = rest.find('+'); plus != std::string_view::npos; plus = rest.find('+')) {
    const std::string_view part = rest.substr(0, plus);
    bool known = false;
    for (const Modifier& modifier : kModifiers) {
      // A repeated modifier fails the bit test and counts as unknown, so ctrl+ctrl+a yields
      // nullopt.
      if (modifier.name == part && (modifiers & modifier.bit) == 0) {
        modifiers |= modifier.bit;
        known = true;
      }
    }
    if (!known) return std::nullopt;
    // After a trailing plus sign this leaves an empty base, which BaseFromName refuses.
    rest.remove_prefix(plus + 1);
  }
  const std::optional<int> base = BaseFromName(rest);
  if (!base) return std::nullopt;
  // Base codes stay within the low byte, so they cannot disturb the modifier bits.
  return modifiers | *base;
}

// Modifiers come out in the order of kModifiers, so the code read from shift+ctrl+a is written
// ctrl+shift+a.
std::string Name(int code) {
  std::string name;
  for (const Modifier& modifier : kModifiers) {
    if (code & modifier.bit) {
      name += modifier.name;
      name += '+';
    }
  }
  return name + BaseName(code & 0xFF);
}

std::optional<int> MnemonicKey(std::string_view caption) {
  // The bound keeps the marked character in range, so an ampersand at the very end marks nothing.
  for (std::size_t at = 0; at + 1 < caption.size(); ++at) {
    if (caption[at] != '&') continue;
    const char marked = caption[at + 1];
    if (marked == '&') {
      // Passes the second ampersand as well; otherwise the one before the S in &&Save would mark
      // it.
      ++at;
      continue;
    }
    // &Save and &save both give 0x400 | 0x53 = 0x453.
    if (marked >= 'a' && marked <= 'z') return kAlt | (marked - 'a' + 'A');
    if ((marked >= 'A' && marked <= 'Z') || (marked >= '0' && marked <= '9')) return kAlt | marked;
    // A letter beyond ASCII has no key code of its own, so nothing presses it.
    return std::nullopt;
  }
  return std::nullopt;
}

bool WindowTakesKey(const WindowSnapshot& window, int code) {
  for (const int key : window.alerted_keys) {
    if (key == code) return true;
  }
  for (const ControlSnapshot& control : window.controls) {
    // The whole code must match, so Ctrl+Alt+S does not press &Save. A caption without a mnemonic
    // yields nullopt, which equals no code.
    if (control.kind == ControlKind::Button && MnemonicKey(control.text) == code) return true;
  }
  return false;
}

}  // namespace runtime::key
