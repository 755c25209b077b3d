/*
 * Translates a Qt key press into one runtime key code. KeyNumber maps the key alone, by offset for
 * function keys, letters and digits and by a switch for the rest; RuntimeKeyCode then sets the
 * modifier bits on that number. A key without a number gives nullopt whatever modifiers are held.
 */
#include "display/qt/KeyCodes.h"

#include "runtime/window/Keys.h"

namespace qtdisplay {
namespace {

constexpr int kInsert = 0x2D;  // the runtime names no Insert key; its number

std::optional<int> KeyNumber(int qt_key) {
  namespace key = runtime::key;
  // Qt numbers these keys consecutively, as it does letters and digits, so the distance from the
  // first carries over: F12 is kF1 + 11.
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return key::kF1 + (qt_key - Qt::Key_F1);
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return 'A' + (qt_key - Qt::Key_A);
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return '0' + (qt_key - Qt::Key_0);
  switch (qt_key) {
    case Qt::Key_Backspace: return key::kBackspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return key::kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return key::kEnter;
    case Qt::Key_Escape: return key::kEsc;
    case Qt::Key_Space: return key::kSpace;
    case Qt::Key_PageUp: return key::kPgUp;
    case Qt::Key_PageDown: return key::kPgDn;
    case Qt::Key_End: return key::kEnd;
    case Qt::Key_Home: return key::kHome;
    case Qt::Key_Left: return key::kLeft;
    case Qt::Key_Up: return key::kUp;
    case Qt::Key_Right: return key::kRight;
    case Qt::Key_Down: return key::kDown;
    case Qt::Key_Insert: return kInsert;
    case Qt::Key_Delete: return key::kDelete;
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<int> RuntimeKeyCode(int qt_key, Qt::KeyboardModifiers modifiers) {
  std::optional<int> code = KeyNumber(qt_key);
  if (!code) return std::nullopt;
  // Qt reports Shift+Tab as Key_Backtab, so that key sets the Shift bit by itself. Ctrl+Shift+A
  // becomes 0x41 with 0x100 and 0x200, which is 0x341.
  if (modifiers & Qt::ShiftModifier || qt_key == Qt::Key_Backtab) *code |= runtime::key::kShift;
  if (modifiers & Qt::ControlModifier) *code |= runtime::key::kCtrl;
  if (modifiers & Qt::AltModifier) *code |= runtime::key::kAlt;
  return code;
}

}  // namespace qtdisplay
