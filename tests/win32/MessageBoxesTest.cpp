// How a message box of the runtime becomes one of the system's: the fixed
// sets of buttons that MessageBoxW offers, each button given the meaning
// asked for, Cancel kept where Escape and the close box answer it, the
// default and the icon.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "display/win32/MessageBoxes.h"

namespace win32test {
namespace {

using runtime::Button;
using Buttons = std::vector<std::pair<int, Button>>;

TEST(MessageBoxLayout, EachSetOfButtonsTakesTheSystemsSetOfAsManyWithCancelWhereItWasAsked) {
  const struct {
    unsigned asked;
    Button default_button;
    runtime::MessageIcon icon;
    UINT style;
    Buttons buttons;
  } cases[] = {
      {0, Button::None, runtime::MessageIcon::None, MB_OK, {{IDOK, Button::Ok}}},
      {unsigned(Button::Ok),
       Button::Ok,
       runtime::MessageIcon::Information,
       MB_OK | MB_ICONINFORMATION,
       {{IDOK, Button::Ok}}},
      {Button::Yes | Button::No,
       Button::No,
       runtime::MessageIcon::Exclamation,
       MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION,
       {{IDYES, Button::Yes}, {IDNO, Button::No}}},
      // The security question: Yes and Cancel, which the system has no box of.
      {Button::Yes | Button::Cancel,
       Button::Cancel,
       runtime::MessageIcon::Information,
       MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONINFORMATION,
       {{IDOK, Button::Yes}, {IDCANCEL, Button::Cancel}}},
      {Button::Yes | Button::No | Button::Cancel,
       Button::Yes,
       runtime::MessageIcon::Question,
       MB_YESNOCANCEL | MB_DEFBUTTON1 | MB_ICONQUESTION,
       {{IDYES, Button::Yes}, {IDNO, Button::No}, {IDCANCEL, Button::Cancel}}},
      {Button::Abort | Button::Retry | Button::Ignore,
       Button::Retry,
       runtime::MessageIcon::Error,
       MB_ABORTRETRYIGNORE | MB_DEFBUTTON2 | MB_ICONERROR,
       {{IDABORT, Button::Abort}, {IDRETRY, Button::Retry}, {IDIGNORE, Button::Ignore}}},
      // Four: the system's boxes hold three; Cancel stays among them.
      {Button::Ok | Button::Yes | Button::No | Button::Cancel,
       Button::Cancel,
       runtime::MessageIcon::None,
       MB_YESNOCANCEL | MB_DEFBUTTON3,
       {{IDYES, Button::Ok}, {IDNO, Button::Yes}, {IDCANCEL, Button::Cancel}}},
      {Button::Ok | Button::Help,
       Button::Help,
       runtime::MessageIcon::None,
       MB_OK | MB_HELP | MB_DEFBUTTON2,
       {{IDOK, Button::Ok}, {IDHELP, Button::Help}}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.asked);
    runtime::MessageRequest request;
    request.buttons = row.asked;
    request.default_button = row.default_button;
    request.icon = row.icon;
    const win32display::MessageBoxes::Layout layout = win32display::MessageBoxes::LayoutOf(request);
    EXPECT_EQ(layout.style, row.style);
    EXPECT_EQ(layout.buttons, row.buttons);
  }
}

}  // namespace
}  // namespace win32test
