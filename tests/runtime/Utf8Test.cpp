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

}  // namespace
}  // namespace runtime
