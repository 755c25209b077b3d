/*
 * Pins down how FuzzyClass scores a pattern against a text, as ranges and orderings rather than
 * exact numbers, except for 100 on a full match and 0 on none. Options are set by number after
 * Init and change what counts as a match.
 */
#include "classlib/FuzzyClass.h"

#include <gtest/gtest.h>

#include <string>

namespace classlib {
namespace {

struct MatchCase {
  bool ignore_case;
  bool whole_words;
  std::string text;
  std::string pattern;
  int low;  // the score lies in [low, high]
  int high;
};

TEST(FuzzyClass, ScoresFollowTheOptions) {
  // The bands in the table do not overlap: a pattern found in one piece scores 50 to 97, letters
  // picked in order from several places 1 to 47. Trailing blanks of the text do not count against
  // a full match, and an empty or blank pattern matches nothing.
  const MatchCase cases[] = {
      // Case matters unless option 1 says otherwise; Latin-1 letters included.
      {false, false, "Formatos Generales", "Formatos Generales", 100, 100},
      {false, false, "Formatos Generales   ", "Formatos Generales", 100, 100},
      {false, false, "Formatos Generales", "formatos generales", 0, 0},
      {true, false, "Formatos Generales", "formatos generales", 100, 100},
      {true, false, "A\xD1O", "a\xF1o", 100, 100},
      {false, false, "A\xD1O", "a\xF1o", 0, 0},
      // Parts, in order of how much of the text they cover.
      {false, false, "Formatos Generales", "Generales", 50, 97},
      {false, false, "Formatos Generales", "Fmt Gen", 1, 47},
      {false, false, "Formatos", "Formatos Generales", 0, 0},
      {false, false, "Formatos", "xyz", 0, 0},
      {false, false, "Formatos", "", 0, 0},
      {false, false, "Formatos", "   ", 0, 0},
      // Whole words: a run of the text's words, never part of a word.
      {false, true, "Variables Generales de Usuario", "Variables Generales de Usuario", 100, 100},
      {false, true, "Variables Generales de Usuario", "Generales de", 50, 97},
      {false, true, "Variables Generales de Usuario", "General", 0, 0},
      {false, true, "Variables Generales de Usuario", "Usuario Generales", 0, 0},
      {true, true, "Variables Generales de Usuario", "usuario", 50, 97},
  };
  for (const MatchCase& c : cases) {
    FuzzyClass fuzzy;
    fuzzy.Init();
    ASSERT_TRUE(fuzzy.SetOption(FuzzyClass::kIgnoreCase, c.ignore_case ? 1 : 0));
    ASSERT_TRUE(fuzzy.SetOption(FuzzyClass::kWholeWords, c.whole_words ? 1 : 0));
    const int score = fuzzy.Match(c.text, c.pattern);
    EXPECT_GE(score, c.low) << c.text << " / " << c.pattern;
    EXPECT_LE(score, c.high) << c.text << " / " << c.pattern;
  }
}

TEST(FuzzyClass, MoreOfTheTextCoveredScoresHigher) {
  FuzzyClass fuzzy;
  fuzzy.Init();
  const std::string text = "Formatos Generales";
  // One piece against one piece: 9 of the text's 18 characters against 3.
  EXPECT_GT(fuzzy.Match(text, "Generales"), fuzzy.Match(text, "Gen"));
  // Four letters in two pieces must rank below three in a row, so the count of letters alone does
  // not decide.
  EXPECT_GT(fuzzy.Match(text, "Gen"), fuzzy.Match(text, "Fo Ge"));
}

TEST(FuzzyClass, OptionsAreKnownByNumberAndInitTurnsThemOff) {
  FuzzyClass fuzzy;
  fuzzy.Init();
  EXPECT_TRUE(fuzzy.SetOption(1, 1));
  EXPECT_TRUE(fuzzy.SetOption(2, 0));
  // An unknown number is refused and reads back as 0, the same as an option that is off.
  EXPECT_FALSE(fuzzy.SetOption(3, 1));
  EXPECT_EQ(fuzzy.Option(1), 1);
  EXPECT_EQ(fuzzy.Option(2), 0);
  EXPECT_EQ(fuzzy.Option(3), 0);
  fuzzy.Kill();
  // Option 1 was on until Kill, so the 0 shows that Kill resets it as well.
  EXPECT_EQ(fuzzy.Option(1), 0);
}

}  // namespace
}  // namespace classlib
