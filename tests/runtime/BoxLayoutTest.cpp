/*
 * Checks what a message box offers before anything draws it: the buttons made from a request's
 * bits, their captions, and the lines its text breaks into. Each test runs a table of cases and
 * prints the failing one.
 */
#include "runtime/display/BoxLayout.h"

#include <gtest/gtest.h>

namespace runtime::test {
namespace {

TEST(BoxLayout, TheBoxOffersItsButtonsInOrderAndAlwaysAWayOut) {
  struct Case {
    const char* what;
    unsigned buttons;
    std::vector<Button> laid_out;
  } const cases[] = {
      {"none asked", 0, {Button::Ok}},
      {"only Help, which answers nothing by itself", unsigned(Button::Help), {Button::Ok, Button::Help}},
      {"in the box's order, whatever the bits",
       Button::Cancel | Button::No | Button::Yes,
       {Button::Yes, Button::No, Button::Cancel}},
      {"every one",
       Button::Ok | Button::Yes | Button::No | Button::Abort | Button::Retry | Button::Ignore | Button::Cancel |
           Button::Help,
       {Button::Ok, Button::Yes, Button::No, Button::Abort, Button::Retry, Button::Ignore, Button::Cancel,
        Button::Help}},
  };
  for (const Case& c : cases) {
    MessageRequest request;
    request.buttons = c.buttons;
    // A mask without an answering button gets Ok in front: 0 gives Ok alone, Help gives Ok and
    // Help.
    EXPECT_EQ(BoxButtons(request), c.laid_out) << c.what;
  }
  EXPECT_STREQ(Caption(Button::Yes), "&S\xED");
  EXPECT_STREQ(Caption(Button::Cancel), "Cancelar");
  EXPECT_STREQ(Caption(Button::None), "");
}

TEST(BoxLayout, BarsAndLineEndsStartNewLines) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } const cases[] = {
      {"", {""}},
      {"TAVRIX VERSION 1.0|Derechos reservados", {"TAVRIX VERSION 1.0", "Derechos reservados"}},
      {"uno\r\ndos\ntres", {"uno", "dos", "tres"}},
      {"a||b|", {"a", "", "b", ""}},
      {"retorno\rsolo", {"retorno\rsolo"}},  // a lone CR is no line end
  };
  // Each separator starts a line even with nothing after it: the three bars of "a||b|" make four
  // lines, and an empty text is still one empty line.
  for (const Case& c : cases) EXPECT_EQ(BoxLines(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace runtime::test
