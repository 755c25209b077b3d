#pragma once
// A small fuzzy matcher: how well a text matches a pattern, as a score from 0
// (no match) to 100 (the same text). Texts are ISO 8859-1; trailing blanks of
// either side are ignored, as in fixed text fields.
//
// Scores, without whole words:
//   100      the text equals the pattern
//   50..97   the pattern occurs in the text; more of the text covered is higher
//   1..47    the pattern's characters occur in the text in order, not together
//   0        otherwise, and for an empty pattern
// With whole words (option kWholeWords), only words count: the pattern's words
// must occur as a run of whole words of the text, 100 when they are all its
// words, else 50..97 by the share of the text's words they cover.
//
// Options are read by Match on any thread and may be set from any thread.

#include <atomic>
#include <string_view>

#include "classlib/Export.h"

namespace classlib {

class TAVCL_API FuzzyClass {
 public:
  // Option numbers. A value other than 0 turns an option on.
  static constexpr int kIgnoreCase = 1;  // letters compare without case, Latin-1 letters included
  static constexpr int kWholeWords = 2;  // match whole words only

  // Init turns every option off; Kill does the same, for a matcher ended.
  void Init();
  void Kill();
  // Returns false, changing nothing, for an option number it does not know.
  bool SetOption(int option, int value);
  int Option(int option) const;  // 0 for an unknown option

  int Match(std::string_view text, std::string_view pattern) const;

 private:
  std::atomic<bool> ignore_case_{false};
  std::atomic<bool> whole_words_{false};
};

}  // namespace classlib
