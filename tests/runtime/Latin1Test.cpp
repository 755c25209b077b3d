/*
 * Checks the conversion between Latin-1 and UTF-8 and the test for what Latin-1 can hold. Towards
 * UTF-8 nothing is lost. The way back puts a question mark for what is ill-formed or above U+00FF
 * and counts it in `replaced`, while `cut` counts what no longer fitted into the byte limit.
 */
#include "runtime/text/Latin1.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace runtime {
namespace {

using namespace std::string_view_literals;

TEST(Latin1, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));

  const std::string utf8 = Latin1ToUtf8(all);
  // The 128 ASCII bytes stay single, and the 128 above them take two bytes each, 384 in all.
  EXPECT_EQ(utf8.size(), 128u + 2u * 128u);
  // Bytes below 0x80 take one place and those from 0x80 on take two, so byte b starts at 0x80 + 2
  // * (b - 0x80), which is 2 * b - 0x80. For 0xF1 that is 354.
  EXPECT_EQ(utf8.substr(0xF1 + 0xF1 - 0x80, 2), "\xC3\xB1");  // "ñ"

  const Latin1Result back = Utf8ToLatin1(utf8);
  EXPECT_EQ(back.text, all);
  EXPECT_EQ(back.replaced, 0u);
  EXPECT_EQ(back.cut, 0u);
}

TEST(Latin1, IllFormedInputGivesOneMarkPerMaximalSubpart) {
  struct Case {
    std::string_view name;
    std::string_view utf8;
    std::string_view latin1;
    std::size_t replaced;
  };
  // A sequence that breaks off after a valid start gives one mark: E2 82 is one. Where the second
  // byte is not allowed after the lead, the lead stands alone and the rest are strays: E0 needs A0
  // to BF next, so E0 80 AF gives three. Literals are split where a following letter would be read
  // as part of the hex escape, and the zero byte needs the sv suffix, without which the text would
  // end there.
  const Case cases[] = {
      {"stray continuation", "\x80", "?", 1},
      {"two stray continuations", "a\xBF\x80z", "a??z", 2},
      {"overlong two bytes", "\xC0\xAF", "??", 2},
      {"overlong lead C1", "\xC1\xBF", "??", 2},
      {"overlong three bytes", "\xE0\x80\xAF", "???", 3},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", "????", 4},
      {"truncated at the end", "ab\xE2\x82", "ab?", 1},
      {"truncated before ASCII",
       "\xE2\x82"
       "A",
       "?A", 1},
      {"truncated two-byte", "\xC3", "?", 1},
      {"truncated four-byte",
       "\xF0\x9F\x98"
       "x",
       "?x", 1},
      {"bad second byte", "\xC3\x28", "?(", 1},
      {"surrogate", "\xED\xA0\x80", "???", 3},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "????", 4},
      {"lead F5", "\xF5\x80\x80\x80", "????", 4},
      {"byte FF", "\xFF", "?", 1},
      {"euro sign, above U+00FF", "\xE2\x82\xAC", "?", 1},
      {"emoji, above U+00FF", "\xF0\x9F\x98\x80", "?", 1},
      {"U+0100", "\xC4\x80", "?", 1},
      {"well-formed Latin-1 letters",
       "Compa\xC3\xB1\xC3\xAD"
       "a",
       "Compa\xF1\xED"
       "a",
       0},
      {"highest Latin-1 character", "\xC3\xBF", "\xFF", 0},
      {"zero byte", "a\0b"sv, "a\0b"sv, 0},
  };
  // No limit is passed, so nothing may be cut, whatever the input.
  for (const Case& c : cases) {
    const Latin1Result result = Utf8ToLatin1(c.utf8);
    EXPECT_EQ(result.text, c.latin1) << c.name;
    EXPECT_EQ(result.replaced, c.replaced) << c.name;
    EXPECT_EQ(result.cut, 0u) << c.name;
  }
}

// The limit counts Latin-1 bytes of the result, while `cut` counts characters of the input, not
// their UTF-8 bytes.
TEST(Latin1, MaxBytesCutsWholeCharactersAndCountsThem) {
  struct Case {
    std::string_view utf8;
    std::size_t max_bytes;
    std::string_view latin1;
    std::size_t replaced;
    std::size_t cut;
  };
  // The first text has eight characters: a limit of 5 cuts three and a limit of 6 cuts two. In the
  // last two cases the euro sign and the stray FF count as one each: with room for 2, the euro
  // sign becomes a mark and FF and b are cut; with room for 1, all three are cut and none is
  // replaced.
  const Case cases[] = {
      {"Compa\xC3\xB1\xC3\xAD"
       "a",
       5, "Compa", 0, 3},
      {"Compa\xC3\xB1\xC3\xAD"
       "a",
       6, "Compa\xF1", 0, 2},
      {"Compa\xC3\xB1\xC3\xAD"
       "a",
       8,
       "Compa\xF1\xED"
       "a",
       0, 0},
      {"abc", 0, "", 0, 3},
      // Marks past the room are cut, not replaced.
      {"a\xE2\x82\xAC\xFF"
       "b",
       2, "a?", 1, 2},
      {"a\xE2\x82\xAC\xFF"
       "b",
       1, "a", 0, 3},
  };
  for (const Case& c : cases) {
    const Latin1Result result = Utf8ToLatin1(c.utf8, c.max_bytes);
    EXPECT_EQ(result.text, c.latin1) << c.utf8 << " / " << c.max_bytes;
    EXPECT_EQ(result.replaced, c.replaced) << c.utf8 << " / " << c.max_bytes;
    EXPECT_EQ(result.cut, c.cut) << c.utf8 << " / " << c.max_bytes;
  }
}

// U+00FF and U+0100 are the two sides of the limit. One character beyond it makes the whole text
// unrepresentable, and an empty text passes.
TEST(Latin1, RepresentableUpToU00FF) {
  EXPECT_TRUE(IsLatin1Representable(U"Compa\u00F1\u00EDa"));
  EXPECT_TRUE(IsLatin1Representable(U"\u00FF"));
  EXPECT_TRUE(IsLatin1Representable(U""));
  EXPECT_FALSE(IsLatin1Representable(U"precio \u20AC"));
  EXPECT_FALSE(IsLatin1Representable(U"\u0100"));
  // Passes a single character rather than a string.
  EXPECT_FALSE(IsLatin1Representable(U'\U0001F600'));
}

}  // namespace
}  // namespace runtime
