// The one rule for the texts of the security database: no control
// character anywhere, and at most as many characters as the value each is
// compared with.

#include "siblings/kvb40/SecurityFields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kvb40::FieldRefusal;
using kvb40::SecurityField;

TEST(SecurityFields, EachFieldTakesUpToItsLimitAndNoControlCharacter) {
  struct Case {
    SecurityField field;
    std::string text;
    const char* refusal;  // nullptr: taken
  };
  const Case cases[] = {
      {SecurityField::User, std::string(30, 'A'), nullptr},
      {SecurityField::User, std::string(31, 'A'), "a user's name has at most 30 characters (this one has 31)"},
      {SecurityField::User, std::string(30, 'A') + "    ", nullptr},  // trailing blanks compare as none
      {SecurityField::User, "MU\xD1OZ", nullptr},                     // a Latin-1 letter
      {SecurityField::Group, "ADM ", nullptr},
      {SecurityField::Group, "CONTA", "a group has at most 4 characters (this one has 5)"},
      {SecurityField::Application, std::string(12, 'C'), nullptr},
      {SecurityField::Application, std::string(13, 'C'), "an application has at most 12 characters (this one has 13)"},
      {SecurityField::Procedure, std::string(255, 'P'), nullptr},
      {SecurityField::Procedure, std::string(10240, 'P'),
       "a procedure key has at most 255 characters (this one has 10240)"},
      {SecurityField::Control, "?" + std::string(40, 'B'), nullptr},
      {SecurityField::Control, "?" + std::string(41, 'B'),
       "a control's name has at most 41 characters (this one has 42)"},
      {SecurityField::ReadRights, "1", nullptr},
      {SecurityField::ReadRights, "12", "a read-rights value has at most 1 character (this one has 2)"},
      {SecurityField::ControlRights, "1D", nullptr},
      {SecurityField::ControlRights, "  ", nullptr},
      {SecurityField::User, std::string("A\0B", 3),
       "a user's name takes no control characters (this one has NUL at character 2)"},
      {SecurityField::User, "ANA\t", "a user's name takes no control characters (this one has TAB at character 4)"},
      {SecurityField::Group, "A\nB", "a group takes no control characters (this one has a line feed at character 2)"},
      {SecurityField::Control, "?B\x1b[2J",
       "a control's name takes no control characters (this one has ESC at character 3)"},
      {SecurityField::Procedure, "X\x7F",
       "a procedure key takes no control characters (this one has DEL at character 2)"},
      {SecurityField::Application, "\x85",
       "an application takes no control characters (this one has the control character 0x85 at character 1)"},
      {SecurityField::ControlRights, "1\r",
       "a control's rights value takes no control characters (this one has a carriage return at character 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 50));
    const std::optional<std::string> refusal = FieldRefusal(c.field, c.text);
    if (c.refusal == nullptr) {
      EXPECT_EQ(refusal, std::nullopt);
    } else {
      EXPECT_EQ(refusal, std::optional<std::string>(c.refusal));
    }
  }
}

}  // namespace
