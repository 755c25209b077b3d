#pragma once
// Key codes: a key number in the low byte and modifiers above it, so Alt+F11
// is kAlt | kF11 = 0x47A. Codes 1 to 7 are mouse buttons; 5 is a double click
// of the left button.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/base/Export.h"
#include "runtime/display/Snapshot.h"

namespace runtime::key {

inline constexpr int kShift = 0x100;
inline constexpr int kCtrl = 0x200;
inline constexpr int kAlt = 0x400;

inline constexpr int kMouseLeft = 1;
inline constexpr int kMouseRight = 2;
inline constexpr int kMouseCenter = 3;
inline constexpr int kMouseLeft2 = 5;  // double click, left
inline constexpr int kMouseRight2 = 6;
inline constexpr int kMouseCenter2 = 7;
inline constexpr int kLastMouseKey = 7;

inline constexpr int kBackspace = 0x08;
inline constexpr int kTab = 0x09;
inline constexpr int kEnter = 0x0D;
inline constexpr int kEsc = 0x1B;
inline constexpr int kSpace = 0x20;
inline constexpr int kPgUp = 0x21;
inline constexpr int kPgDn = 0x22;
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kDelete = 0x2E;
inline constexpr int kF1 = 0x70;  // F1 .. F12 are 0x70 .. 0x7B
inline constexpr int kF4 = 0x73;
inline constexpr int kF11 = 0x7A;
inline constexpr int kF12 = 0x7B;
// Letters and digits are their upper-case ASCII codes: Alt+E is kAlt | 'E'.

constexpr bool IsMouseKey(int code) { return code >= 1 && code <= kLastMouseKey; }

// "alt+f11", "ctrl+shift+a", "enter", "mouseleft2" ... in any letter case;
// nullopt for a name the runtime does not know.
TAVRT_API std::optional<int> FromName(std::string_view name);
// The canonical lower-case name of a code ("alt+f11").
TAVRT_API std::string Name(int code);

// The key that presses a control captioned `caption`: Alt with the letter or
// digit after its lone "&" ("&Expandir Todo" answers alt+e; "&&" is an
// ampersand of its own); nullopt when the caption marks none a keyboard has.
TAVRT_API std::optional<int> MnemonicKey(std::string_view caption);

// Whether a display hands `code` to the window, whichever control has the
// focus: the window alerted it, or it is the mnemonic of one of its buttons.
// The window's thread decides what such a key does.
TAVRT_API bool WindowTakesKey(const WindowSnapshot& window, int code);

}  // namespace runtime::key
