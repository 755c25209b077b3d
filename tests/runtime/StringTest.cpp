#include "runtime/text/String.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace runtime {
namespace {

using namespace std::literals;

TEST(String, AssignmentCutsAtTheFieldAndPadsWithBlanks) {
  struct Case {
    std::string_view source;
    std::string_view stored;
  };
  const Case cases[] = {
      {"", "     "},         {"ab", "ab   "},  {"abcde", "abcde"},
      {"abcdefgh", "abcde"}, {"  x", "  x  "}, {"a\0b"sv, "a\0b  "sv},  // a STRING holds any byte
  };
  for (const Case& c : cases) {
    String<5> field(c.source);
    EXPECT_EQ(field.View(), c.stored) << c.source;
    field = "zzzzzzz";
    field = c.source;  // assignment over an older, longer value
    EXPECT_EQ(field.View(), c.stored) << c.source;
  }
}

TEST(String, DefaultIsBlankAndFromOtherFields) {
  String<4> field;
  EXPECT_EQ(field.View(), "    ");
  EXPECT_TRUE(field.IsBlank());

  field = String<2>("xy");
  EXPECT_EQ(field.View(), "xy  ");
  field = String<8>("longer value");
  EXPECT_EQ(field.View(), "long");
  field = CString<10>("ab");  // the text up to the zero byte, never the zeros
  EXPECT_EQ(field.View(), "ab  ");
  field = static_cast<const char*>(nullptr);
  EXPECT_TRUE(field.IsBlank());

  field = "x";
  field.Clear();
  EXPECT_EQ(field.View(), "    ");
}

TEST(String, AssigningPartOfItselfMovesTheBytes) {
  String<5> field("abcde");
  field = field.View().substr(1);
  EXPECT_EQ(field.View(), "bcde ");
  field = field.View();
  EXPECT_EQ(field.View(), "bcde ");
}

TEST(String, ClippedAndStrDropOnlyTrailingBlanks) {
  const String<8> field(" a b");
  EXPECT_EQ(field.Clipped(), " a b");
  EXPECT_EQ(field.Str(), " a b"s);
  EXPECT_EQ(field.Data()[4], ' ');
  EXPECT_FALSE(field.IsBlank());
}

TEST(String, ComparisonsIgnoreTrailingBlanks) {
  const String<5> ab("ab");
  EXPECT_TRUE(ab == "ab");
  EXPECT_TRUE(ab == "ab   ");
  EXPECT_TRUE(ab == "ab        ");
  EXPECT_TRUE("ab" == ab);
  EXPECT_TRUE(ab == std::string("ab "));
  EXPECT_TRUE(ab == String<2>("ab"));
  EXPECT_TRUE(ab == String<30>("ab"));
  EXPECT_TRUE(ab == CString<8>("ab "));
  EXPECT_TRUE(CString<8>("ab") == ab);

  EXPECT_FALSE(ab == " ab");  // leading blanks count
  EXPECT_FALSE(ab == "abc");
  EXPECT_FALSE(ab == "a");
  EXPECT_TRUE(ab != "AB");
}

TEST(String, OrderIsThatOfBlankPaddedFieldsWithUnsignedBytes) {
  EXPECT_TRUE(String<5>("ab") < "abc");
  EXPECT_TRUE(String<5>("abc") > String<3>("ab"));
  EXPECT_TRUE(String<5>("ab") <= "ab  ");
  EXPECT_TRUE(String<5>("ab") >= "ab");
  // "ñ" (0xF1) sorts after every ASCII letter.
  EXPECT_TRUE(String<5>("\xF1") > "z");
  EXPECT_TRUE("z" < String<5>("\xF1"));
  // A byte below the blank sorts before the blank the shorter value is padded with.
  EXPECT_TRUE(String<5>("ab\t") < "ab");
  EXPECT_TRUE(String<5>("ab") > "ab\t");
  EXPECT_EQ(String<5>("ab") <=> CString<4>("ab"), std::weak_ordering::equivalent);
}

TEST(CString, KeepsAtMostNMinusOneCharactersThenZeros) {
  CString<4> field("abcdef");
  EXPECT_EQ(field.View(), "abc");
  EXPECT_EQ(std::string_view(field.CStr()), "abc");
  EXPECT_EQ(field[3], '\0');

  field = "a";
  EXPECT_EQ(field.View(), "a");
  EXPECT_EQ(field[1], '\0');
  EXPECT_EQ(field[2], '\0');  // nothing of "abc" is left behind

  field = "a\0bc"sv;  // the text ends at its own zero byte
  EXPECT_EQ(field.View(), "a");
  EXPECT_EQ(field[2], '\0');

  const CString<1> empty("xyz");
  EXPECT_EQ(empty.View(), "");
  EXPECT_TRUE(empty.IsBlank());
}

TEST(CString, DefaultIsEmptyAndComparesLikeString) {
  CString<6> field;
  EXPECT_EQ(field.View(), "");
  for (std::size_t i = 0; i < field.kSize; ++i) EXPECT_EQ(field[i], '\0');

  field = "ab  ";
  EXPECT_EQ(field.View(), "ab  ");
  EXPECT_EQ(field.Clipped(), "ab");
  EXPECT_EQ(field.Str(), "ab");
  EXPECT_TRUE(field == "ab");
  EXPECT_TRUE(field == String<9>("ab"));
  EXPECT_TRUE(field < "abc");

  // A String's blanks are part of its value and come along, cut at N-1.
  field = String<10>("xy");
  EXPECT_EQ(field.View(), "xy   ");
  EXPECT_TRUE(field == "xy");
}

}  // namespace
}  // namespace runtime
