/*
 * Scores a text against a pattern by trying the strictest comparison first and stopping at the
 * first that fits. Match works on trimmed, optionally upper-cased copies, then either compares
 * runs of words or goes from equality through substring to subsequence.
 */
#include "classlib/FuzzyClass.h"

#include <string>
#include <vector>

#include "runtime/text/Text.h"

namespace classlib {

namespace {

// The cast matters where char is signed, as accented letters would be negative. 0xD7 and 0xF7 are
// the Latin-1 multiplication and division signs.
bool IsWordByte(char c) {
  auto byte = static_cast<unsigned char>(c);
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= 0xC0 && byte != 0xD7 && byte != 0xF7);
}

std::string Prepare(std::string_view text, bool ignore_case) {
  std::string prepared(runtime::Clip(text));
  if (ignore_case)
    for (char& c : prepared) c = runtime::Upper(c);
  return prepared;
}

// The views point into the caller's text, which must outlive them.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !IsWordByte(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && IsWordByte(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// 50..97 for a part of `whole` units covered by `part` of them, part < whole.
int CoverScore(std::size_t part, std::size_t whole) { return 50 + int(48 * part / whole); }

// Taking the earliest fit for each character is enough, since it leaves the most text for the
// rest.
bool IsSubsequence(std::string_view pattern, std::string_view text) {
  std::size_t at = 0;
  for (char c : text)
    if (at < pattern.size() && pattern[at] == c) ++at;
  return at == pattern.size();
}

int MatchWords(std::string_view text, std::string_view pattern) {
  std::vector<std::string_view> text_words = Words(text);
  std::vector<std::string_view> pattern_words = Words(pattern);
  // Also returns for a text without words, so CoverScore never divides by zero.
  if (pattern_words.empty() || pattern_words.size() > text_words.size()) return 0;
  for (std::size_t start = 0; start + pattern_words.size() <= text_words.size(); ++start) {
    bool all = true;
    for (std::size_t k = 0; k < pattern_words.size() && all; ++k) all = text_words[start + k] == pattern_words[k];
    if (!all) continue;
    if (pattern_words.size() == text_words.size()) return 100;
    // The score depends only on the counts, so a later run could not do better: 2 words of 3 give
    // 50 + 96 / 3 = 82.
    return CoverScore(pattern_words.size(), text_words.size());
  }
  return 0;
}

}  // namespace

void FuzzyClass::Init() {
  ignore_case_ = false;
  whole_words_ = false;
}

void FuzzyClass::Kill() { Init(); }

bool FuzzyClass::SetOption(int option, int value) {
  switch (option) {
    case kIgnoreCase: ignore_case_ = value != 0; return true;
    case kWholeWords: whole_words_ = value != 0; return true;
    default: return false;
  }
}

int FuzzyClass::Option(int option) const {
  switch (option) {
    case kIgnoreCase: return ignore_case_ ? 1 : 0;
    case kWholeWords: return whole_words_ ? 1 : 0;
    default: return 0;
  }
}

int FuzzyClass::Match(std::string_view text, std::string_view pattern) const {
  const bool ignore_case = ignore_case_;
  const std::string t = Prepare(text, ignore_case);
  const std::string p = Prepare(pattern, ignore_case);
  // An empty pattern would otherwise be found in every text.
  if (p.empty()) return 0;
  if (whole_words_) return MatchWords(t, p);
  if (t == p) return 100;
  if (p.size() < t.size() && t.find(p) != std::string::npos) return CoverScore(p.size(), t.size());
  // Stays below the substring scores: "ac" in "abcd" gives 1 + 94 / 4 = 24, and since the pattern
  // is shorter the result cannot pass 47.
  if (p.size() < t.size() && IsSubsequence(p, t)) return 1 + int(47 * p.size() / t.size());
  return 0;
}

}  // namespace classlib
