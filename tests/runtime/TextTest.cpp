#include "runtime/text/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace runtime {
namespace {

// Captions of the tree as the suite stores them, in ISO 8859-1.
constexpr std::string_view kCompanias = "Compa\xF1ias para Estructuras Administrativas";
constexpr std::string_view kInstalacion = "Instalaci\xF3n de Archivos";

TEST(Clip, RemovesOnlyTrailingBlanks) {
  EXPECT_EQ(Clip("abc   "), "abc");
  EXPECT_EQ(Clip("  abc"), "  abc");
  EXPECT_EQ(Clip("a b "), "a b");
  EXPECT_EQ(Clip("     "), "");
  EXPECT_EQ(Clip(""), "");
  EXPECT_EQ(Clip("abc\t"), "abc\t");  // only the blank pads a field
  // Padding longer than a machine word, ending on and off a word's edge.
  for (std::size_t text : {0u, 1u, 7u, 8u, 9u, 16u}) {
    for (std::size_t blanks : {7u, 8u, 9u, 24u, 250u}) {
      const std::string kept = std::string(text, 'x') + (text > 2 ? " \t" : "");
      EXPECT_EQ(Clip(kept + std::string(blanks, ' ')), kept) << text << " + " << blanks;
    }
  }
}

TEST(Upper, MapsLatin1SmallLettersToCapitals) {
  EXPECT_EQ(Upper(kCompanias), "COMPA\xD1IAS PARA ESTRUCTURAS ADMINISTRATIVAS");
  EXPECT_EQ(Upper(kInstalacion), "INSTALACI\xD3N DE ARCHIVOS");

  struct Case {
    unsigned char small;
    unsigned char capital;
  };
  const Case cases[] = {
      {'a', 'A'},
      {'z', 'Z'},
      {0xE0, 0xC0},
      {0xE9, 0xC9},
      {0xF1, 0xD1},
      {0xF3, 0xD3},
      {0xFE, 0xDE},
      // No case: the division sign, y with diaeresis (its capital is not in
      // Latin-1), sharp s, micro sign, digits, capitals themselves.
      {0xF7, 0xF7},
      {0xFF, 0xFF},
      {0xDF, 0xDF},
      {0xB5, 0xB5},
      {'5', '5'},
      {'Q', 'Q'},
      {0xD1, 0xD1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<unsigned char>(Upper(static_cast<char>(c.small))), c.capital) << std::hex << int{c.small};
  }
}

TEST(Lower, UndoesUpperOnEveryLetter) {
  EXPECT_EQ(Lower("INSTALACI\xD3N DE ARCHIVOS"), "instalaci\xF3n de archivos");
  EXPECT_EQ(static_cast<unsigned char>(Lower('\xD7')), 0xD7);  // multiplication sign
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const char upper = Upper(c);
    if (upper != c) {
      EXPECT_EQ(static_cast<unsigned char>(c) - static_cast<unsigned char>(upper), 0x20) << byte;
      EXPECT_EQ(Lower(upper), c) << byte;
    }
    EXPECT_EQ(Upper(Lower(upper)), upper) << byte;
  }
}

// Text inside the process is Latin-1; names are compared in their ASCII
// letters only, and UTF-8 text must keep its bytes above 0x7F.
TEST(Lower, AsciiLettersLeaveLatin1CapitalsAndUtf8BytesAsTheyAre) {
  struct Case {
    std::string_view text;
    std::string_view latin1;
    std::string_view ascii;
  };
  const Case cases[] = {
      {"ALT+F11", "alt+f11", "alt+f11"},
      {"\xD1"
       "AND\xDA",
       "\xF1"
       "and\xFA",
       "\xD1"
       "and\xDA"},                              // Latin-1 "ÑANDÚ"
      {"\xC3\x91U", "\xE3\x91u", "\xC3\x91u"},  // UTF-8 "ÑU"
      {"\xD7@[`{", "\xD7@[`{", "\xD7@[`{"},     // the neighbours of the letters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lower(c.text), c.latin1) << c.text;
    EXPECT_EQ(Lower(c.text, Letters::Ascii), c.ascii) << c.text;
  }
}

TEST(Trim, RemovesTheBlanksOfItsKindAtBothEndsOnly) {
  struct Case {
    std::string_view text;
    std::string_view space_tab;
    std::string_view space_tab_return;
  };
  const Case cases[] = {
      {" \tuser = Ana\t ", "user = Ana", "user = Ana"},
      {"name=value\r", "name=value\r", "name=value"},  // a line of a CR LF file
      {"\r \tx\t\r", "\r \tx\t\r", "x"},
      {"\nx\v\f", "\nx\v\f", "\nx\v\f"},  // no other control is a blank
      {" \t\r ", "\r", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Trim(c.text), c.space_tab) << c.text;
    EXPECT_EQ(Trim(c.text, Blanks::SpaceTabReturn), c.space_tab_return) << c.text;
  }
}

TEST(CompareText, ShorterSideIsPaddedWithBlanks) {
  EXPECT_EQ(CompareText("ab", "ab   "), std::weak_ordering::equivalent);
  EXPECT_EQ(CompareText("", "   "), std::weak_ordering::equivalent);
  EXPECT_EQ(CompareText("ab", "abc"), std::weak_ordering::less);
  EXPECT_EQ(CompareText("abc", "ab"), std::weak_ordering::greater);
  EXPECT_EQ(CompareText("ab\x01", "ab"), std::weak_ordering::less);
  EXPECT_EQ(CompareText("ab", "ab\x01"), std::weak_ordering::greater);
  EXPECT_EQ(CompareText("\xE1", "b"), std::weak_ordering::greater);  // unsigned bytes
}

TEST(InString, FindsTheFirstOccurrenceAtTheGivenSteps) {
  struct Case {
    std::string_view needle;
    std::string_view haystack;
    std::size_t step;
    std::size_t start;
    std::size_t position;
  };
  const std::size_t kHuge = std::numeric_limits<std::size_t>::max();
  const Case cases[] = {
      {"Compa", kCompanias, 1, 1, 1},
      {"\xF1", kCompanias, 1, 1, 6},
      {"Administrativas", kCompanias, 1, 1, 28},
      {"para", kCompanias, 1, 1, 11},
      {"para", kCompanias, 1, 12, 0},  // starts after the only occurrence
      {"Archivos", kInstalacion, 1, 1, 16},
      {"ci\xF3n", kInstalacion, 1, 1, 8},
      {"cion", kInstalacion, 1, 1, 0},  // "ó" is not "o"
      {"xyz", kCompanias, 1, 1, 0},
      {"abcd", "abc", 1, 1, 0},  // longer than the text
      {"abc", "abc", 1, 1, 1},   // the whole text
      {"c", "abc", 1, 3, 3},     // at the last position
      {"c", "abc", 1, 4, 0},     // start past the end
      {"b", "abab", 2, 1, 0},    // positions 1 and 3 only
      {"b", "abab", 2, 2, 2},
      {"ab", "xxabab", 3, 1, 0},  // positions 1 and 4: "xx", "ba"
      {"ab", "xxabab", 2, 1, 3},
      {"a", "ba", kHuge, 1, 0},  // a step that would overflow ends the search
      {"a", "ab", 0, 0, 1},      // step and start 0 count as 1
      {"", "abc", 1, 1, 0},      // an empty needle occurs nowhere
      {"", "", 1, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InString(c.needle, c.haystack, c.step, c.start), c.position)
        << "'" << c.needle << "' in '" << c.haystack << "' step " << c.step << " start " << c.start;
  }
}

TEST(InString, SearchesCaseBlindWithUpperOnBothSides) {
  EXPECT_EQ(InString(Upper("compa\xF1ias"), Upper(kCompanias)), 1u);
  EXPECT_EQ(InString(Upper("instalaci\xF3n"), Upper(kInstalacion)), 1u);
  EXPECT_EQ(InString(Upper("ACI\xD3N"), Upper(kInstalacion)), 7u);
}

TEST(ParsePicture, KnowsTextAndNumberPictures) {
  struct Case {
    std::string_view text;
    Picture picture;
  };
  const Case cases[] = {
      {"s255", {PictureKind::Text, 255}},
      {"@s100", {PictureKind::Text, 100}},
      {"@S20", {PictureKind::Text, 20}},
      {"@n03", {PictureKind::Number, 3, NumberFill::Zero}},
      {"n03", {PictureKind::Number, 3, NumberFill::Zero}},
      {"@n3", {PictureKind::Number, 3, NumberFill::Blank}},
      {"@N12", {PictureKind::Number, 12, NumberFill::Blank}},
      {"@n-6", {PictureKind::Number, 6, NumberFill::Blank, NumberSign::Signed}},
      {"@n-06", {PictureKind::Number, 6, NumberFill::Zero, NumberSign::Signed}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParsePicture(c.text), c.picture) << c.text;
  }
}

TEST(ParsePicture, RejectsEverythingElse) {
  const std::string_view cases[] = {
      "",     "@",    "s",    "@s",   "@n",   "@x5",     "5",
      "@s0",  "@n0",  "@n00", "@n-",  "@n-0", "@n3.2",   "@n10`",
      "@s-5", "@n+3", "@n 3", "@s5 ", "@@s5", "@s65536", "@n99999999999999999999",
  };
  for (const std::string_view text : cases) {
    EXPECT_EQ(ParsePicture(text), std::nullopt) << text;
  }
}

TEST(FormatNumber, FillsThePictureAndNeverLosesDigits) {
  struct Case {
    long long value;
    std::string_view picture;
    std::string_view text;
  };
  const Case cases[] = {
      {7, "@n03", "007"},
      {0, "@n03", "000"},
      {123, "@n03", "123"},
      {1234, "@n03", "1234"},  // wider than the picture: written in full
      {7, "n03", "007"},
      {7, "@n3", "  7"},
      {4567, "@n3", "4567"},
      {-5, "@n-6", "    -5"},
      {-5, "@n-06", "-00005"},
      {-5, "@n3", " -5"},  // a negative value always shows its sign
      {std::numeric_limits<long long>::min(), "@n3", "-9223372036854775808"},
      {42, "@s10", "42"},  // not a number picture: plain decimal
      {42, "bogus", "42"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.picture), c.text) << c.value << " " << c.picture;
  }
}

TEST(FormatText, CutsToTheWidth) {
  const Picture picture = *ParsePicture("@s5");
  EXPECT_EQ(FormatText("Administracion", picture), "Admin");
  EXPECT_EQ(FormatText("Ayu", picture), "Ayu");
  EXPECT_EQ(FormatText(kInstalacion, *ParsePicture("s10")), "Instalaci\xF3");
}

}  // namespace
}  // namespace runtime
