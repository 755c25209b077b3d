/*
 * Prepares search text and caption in the same way, one byte for one byte, then compares them
 * whole or looks for one inside the other. FindFromModel asks MatchesModel about each row upwards
 * from the start and never wraps round to earlier rows.
 */
#include "fuzz/SearchModel.h"

namespace fuzz {

char UpperModel(char c) {
  const auto byte = static_cast<unsigned char>(c);
  const bool small = (byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7);
  return small ? static_cast<char>(byte - 0x20) : c;
}

char LowerModel(char c) {
  const auto byte = static_cast<unsigned char>(c);
  const bool capital = (byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7);
  return capital ? static_cast<char>(byte + 0x20) : c;
}

char BaseModel(char c) {
  // The capitals 0xC0..0xDF, each as its base letter.
  static constexpr std::string_view kBases =
      "AAAAAA\xC6"
      "CEEEEIIII\xD0NOOOOO\xD7\xD8UUUUY\xDE\xDF";
  const auto upper = static_cast<unsigned char>(UpperModel(c));
  if (upper == 0xFF) return 'Y';
  // For example 0xE7 becomes 0xC7 in UpperModel, and index 7 of the table is C.
  return upper >= 0xC0 && upper <= 0xDF ? kBases[upper - 0xC0] : static_cast<char>(upper);
}

std::string PreparedModel(std::string_view text, AccentsModel accents) {
  std::size_t length = text.size();
  while (length > 0 && text[length - 1] == ' ') --length;
  std::string prepared;
  for (std::size_t i = 0; i < length; ++i) {
    prepared += accents == AccentsModel::Keep ? UpperModel(text[i]) : BaseModel(text[i]);
  }
  return prepared;
}

bool MatchesModel(std::string_view find, std::string_view caption, bool exact, AccentsModel accents) {
  const std::string needle = PreparedModel(find, accents);
  const std::string haystack = PreparedModel(caption, accents);
  if (exact) return needle == haystack;
  // An empty needle would compare equal at the first position, so it is refused here; an exact
  // search has already returned and can match an all-blank caption.
  if (needle.empty() || needle.size() > haystack.size()) return false;
  for (std::size_t at = 0; at + needle.size() <= haystack.size(); ++at) {
    if (haystack.compare(at, needle.size(), needle) == 0) return true;
  }
  return false;
}

std::optional<std::size_t> FindFromModel(const std::vector<std::string>& captions, std::string_view find, bool exact,
                                         std::size_t start, AccentsModel accents) {
  // Rows count from 1, so a start of 0 means row 1, and a start past the last row finds nothing.
  for (std::size_t row = start == 0 ? 1 : start; row <= captions.size(); ++row) {
    if (MatchesModel(find, captions[row - 1], exact, accents)) return row;
  }
  return std::nullopt;
}

}  // namespace fuzz
