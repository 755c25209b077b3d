#include "runtime/text/CaselessPattern.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

#include "runtime/text/CaseTable.h"
#include "runtime/text/Text.h"

namespace runtime {
namespace {

// A fixed field of `size` bytes holding `text`, blank padded.
std::string Field(std::string_view text, std::size_t size) {
  std::string field(text.substr(0, size));
  field.resize(size, ' ');
  return field;
}

TEST(CaseTable, IsUpperAndLowerForEveryByte) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    EXPECT_EQ(static_cast<char>(kUpperCase[static_cast<std::size_t>(byte)]), Upper(c)) << byte;
    EXPECT_EQ(static_cast<char>(kLowerCase[static_cast<std::size_t>(byte)]), Lower(c)) << byte;
  }
}

TEST(ClippedSize, FindsTheLastNonBlankWhereverItIs) {
  // Every length of field up to past a few blocks, with the last non-blank at
  // every place, and blank runs inside longer than a word and than a block.
  for (std::size_t size = 0; size <= 140; ++size) {
    EXPECT_EQ(ClippedSize(std::string(size, ' ')), 0u) << size;
    for (std::size_t last = 0; last < size; ++last) {
      std::string field(size, ' ');
      field[last] = 'x';
      if (last > 70) field[0] = 'y';
      ASSERT_EQ(ClippedSize(field), last + 1) << size << " " << last;
    }
  }
  EXPECT_EQ(ClippedSize("\t "), 1u) << "only the blank pads a field";
  EXPECT_EQ(ClippedSize(""), 0u);
}

TEST(CaselessPattern, PreparesTheTextOnceAndCutsItAtTheFieldSize) {
  EXPECT_EQ(CaselessPattern<20>("  Compa\xF1ias  ").Prepared(), "  COMPA\xD1IAS");
  EXPECT_EQ(CaselessPattern<20>(Field("", 20)).Prepared(), "");
  EXPECT_EQ(CaselessPattern<4>("abcdef").Prepared(), "ABCD");
  EXPECT_EQ(CaselessPattern<4>("ab  ef").Prepared(), "AB");
}

TEST(CaselessPattern, EqualsIgnoresCaseAndTrailingBlanksOnly) {
  struct Case {
    std::string_view text;
    std::string_view field;  // padded to 30
    bool equal;
  };
  const Case cases[] = {
      {"politicas", "Politicas", true},
      {"POLITICAS   ", "politicas", true},
      {"instalaci\xF3n", "INSTALACI\xD3N", true},
      {" politicas", "Politicas", false},  // a leading blank counts
      {"Politica", "Politicas", false},
      {"Politicas x", "Politicas", false},
      {"", "", true},
      {"", "a", false},
      {"\xF7", "\xD7", false},  // the division sign is no small multiplication sign
      {"\xFF", "\xDF", false},  // y with diaeresis has no capital
      {"a  b", "A  B", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CaselessPattern<40>(c.text).Equals(Field(c.field, 30)), c.equal)
        << '"' << c.text << "\" / \"" << c.field << '"';
  }
  EXPECT_FALSE(CaselessPattern<40>(std::string(31, 'a')).Equals(std::string(30, 'a')))
      << "a text longer than the field";
}

TEST(CaselessPattern, FindInGivesTheFirstPlaceInEitherCase) {
  struct Case {
    std::string_view text;
    std::string_view field;  // padded to 40
    std::size_t place;
  };
  const Case cases[] = {
      {"patron", "Creacion de Formatos Patron", 22},
      {"FORMATOS", "Formatos Generales", 1},
      {"a", "bbbbbbbbbbbbbbbbbA", 18},       // past the first word, in capitals
      {"ab", "aAaAaAaAaAaAaAaAaAaAaB", 21},  // many places that begin it
      {"\xF1i", "Compa\xD1IAS", 6},
      {" generales", "Formatos Generales", 9},
      {"s  ", "Formatos", 8},
      {"", "Formatos", 0},
      {"formatos generales x", "Formatos Generales", 0},
      {"a b", "a  b", 0},
      {"B", "\x01\x02\x41\x42", 4},  // bytes one apart from the one sought
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CaselessPattern<40>(c.text).FindIn(Field(c.field, 40)), c.place)
        << '"' << c.text << "\" / \"" << c.field << '"';
  }
}

// Every letter with a diacritic folds to its base letter in upper case; the
// letters of their own, the signs and every other byte stay as Upper leaves
// them.
TEST(CaseTable, TheBaseLetterOfEveryLatin1Letter) {
  const std::string_view bases[] = {
      // \xC0..\xDF, then \xE0..\xFF: what each becomes.
      "AAAAAA\xC6"
      "CEEEEIIII\xD0NOOOOO\xD7\xD8UUUUY\xDE\xDF",
      "AAAAAA\xC6"
      "CEEEEIIII\xD0NOOOOO\xF7\xD8UUUUY\xDEY",
  };
  for (int half = 0; half < 2; ++half) {
    for (int i = 0; i < 32; ++i) {
      const int byte = 0xC0 + 32 * half + i;
      EXPECT_EQ(kUpperBase[static_cast<std::size_t>(byte)], static_cast<unsigned char>(bases[half][i])) << byte;
    }
  }
  for (int byte = 0; byte < 0xC0; ++byte) {
    EXPECT_EQ(kUpperBase[static_cast<std::size_t>(byte)], kUpperCase[static_cast<std::size_t>(byte)]) << byte;
  }
}

TEST(CaselessPattern, IgnoringAccentsFoldsBothSides) {
  struct Case {
    std::string_view text;
    std::string_view field;  // padded to 40
    bool equal;
    std::size_t place;
  };
  const Case cases[] = {
      {"companias", "Compa\xF1ias", true, 1},
      {"instalacion", "Instalaci\xF3n", true, 1},
      {"INSTALACI\xD3N", "instalacion", true, 1},
      {"\xE1\xE0\xE2\xE4\xE3\xE5", "AAAAAA", true, 1},
      {"cion", "Creaci\xF3n de Formatos", false, 5},
      {"\xF1",
       "Espa\xD1"
       "a",
       false, 5},
      {"n",
       "Espa\xF1"
       "a",
       false, 5},
      {"y", "\xFF", true, 1},
      {"ae", "\xE6", false, 0},  // \xE6 is a letter of its own
      {"\xE6", "\xC6", true, 1},
      {"ss", "\xDF", false, 0},
      {"o", "\xF8", false, 0},
      {"d", "\xD0", false, 0},
      {"", "Compa\xF1ias", false, 0},
  };
  for (const Case& c : cases) {
    const CaselessPattern<40> pattern(c.text, Accents::Ignore);
    EXPECT_EQ(pattern.Equals(Field(c.field, 40)), c.equal) << '"' << c.text << "\" / \"" << c.field << '"';
    EXPECT_EQ(pattern.FindIn(Field(c.field, 40)), c.place) << '"' << c.text << "\" / \"" << c.field << '"';
  }
  // Kept, the accents still count.
  EXPECT_FALSE(CaselessPattern<40>("companias").Equals(Field("Compa\xF1ias", 40)));
  EXPECT_EQ(CaselessPattern<40>("cion").FindIn(Field("Creaci\xF3n", 40)), 0u);
}

// Both comparisons against their plain definitions, over fields of letters
// in both cases, blanks and a few bytes without case, at every size.
TEST(CaselessPattern, AgreesWithClipUpperAndInString) {
  const std::string alphabet = "aAbBnN  \xF1\xD1\xF7\xD7\xFF\xDF\xE1\xC0\xE6y";
  // Upper(Clip(text)) and then each byte to its base letter.
  const auto base = [](std::string text) {
    for (char& c : text) c = static_cast<char>(kUpperBase[static_cast<unsigned char>(c)]);
    return text;
  };
  std::mt19937 random(20261222);
  const auto draw = [&](std::size_t size) {
    std::string text(size, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    return text;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::size_t size = random() % 48;
    const std::string field = Field(draw(random() % (size + 1)), size);
    // Half the texts are taken from the field, so that they occur in it.
    std::string text = draw(random() % 6);
    if (round % 2 == 0 && size > 0) {
      const std::size_t from = random() % size;
      text = field.substr(from, random() % (size - from + 1));
    }
    const std::string prepared_text = Upper(Clip(text));
    const std::string prepared_field = Upper(Clip(field));
    const CaselessPattern<64> pattern(text);
    ASSERT_EQ(pattern.Equals(field), prepared_text == prepared_field) << '"' << text << "\" / \"" << field << '"';
    ASSERT_EQ(pattern.FindIn(field), InString(prepared_text, prepared_field))
        << '"' << text << "\" / \"" << field << '"';
    const CaselessPattern<64> ignoring(text, Accents::Ignore);
    ASSERT_EQ(ignoring.Equals(field), base(prepared_text) == base(prepared_field))
        << "ignoring accents \"" << text << "\" / \"" << field << '"';
    ASSERT_EQ(ignoring.FindIn(field), InString(base(prepared_text), base(prepared_field)))
        << "ignoring accents \"" << text << "\" / \"" << field << '"';
  }
}

}  // namespace
}  // namespace runtime
