#include "runtime/text/Utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace runtime {
namespace {

// What each step reads; how ill-formed parts are cut is shown through the
// conversion to Latin-1 (Latin1Test.cpp), which counts one mark a part.
TEST(DecodeUtf8, GivesTheCharacterAndItsLengthAtTheStart) {
  struct Case {
    std::string_view utf8;
    char32_t code_point;
    std::size_t length;
    bool well_formed;
  };
  const Case cases[] = {
      {"A\xC3\xB1", U'A', 1, true},
      {"\xC3\xB1"
       "a",
       0xF1, 2, true},
      {"\xE2\x82\xAC", 0x20AC, 3, true},
      {"\xEF\xBF\xBF", 0xFFFF, 3, true},
      {"\xF0\x9F\x98\x80", 0x1F600, 4, true},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
      {"\xE2\x82"
       "A",
       0, 2, false},                      // truncated: the part stops before 'A'
      {"\xF4\x90\x80\x80", 0, 1, false},  // above U+10FFFF: the lead alone
      {"\x80\x80", 0, 1, false},
  };
  for (const Case& c : cases) {
    const Utf8Step step = DecodeUtf8(c.utf8);
    EXPECT_EQ(step.well_formed, c.well_formed) << c.utf8;
    EXPECT_EQ(step.length, c.length) << c.utf8;
    if (c.well_formed) {
      EXPECT_EQ(step.code_point, c.code_point) << c.utf8;
    }
  }
}

// UTF-16 as the wide APIs take it: characters beyond U+FFFF as surrogate
// pairs, both ways; what cannot be a character becomes U+FFFD, never lost
// bytes of the text around it.
TEST(Utf16, CarriesEveryCharacterBothWaysAndMarksWhatIsNone) {
  struct Case {
    std::string_view utf8;
    std::u16string_view utf16;
  };
  const Case round_trips[] = {
      {"", u""},
      {"C:\\\xC3\x81rea de trabajo", u"C:\\\u00C1rea de trabajo"},
      {"\xE2\x82\xAC\xEF\xBF\xBF", u"\u20AC\uFFFF"},
      {"a\xF0\x9F\x98\x80"
       "b",
       u"a\xD83D\xDE00"
       u"b"},
  };
  for (const Case& c : round_trips) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
  }
  EXPECT_EQ(Utf8ToUtf16("a\x80\xE2\x82z"), u"a\uFFFD\uFFFDz");
  EXPECT_EQ(Utf16ToUtf8(std::u16string_view(u"a\xD83Dz", 3)), "a\xEF\xBF\xBDz");  // a lone high surrogate
  EXPECT_EQ(Utf16ToUtf8(std::u16string_view(u"\xDE00", 1)), "\xEF\xBF\xBD");      // a lone low one
}

}  // namespace
}  // namespace runtime
