#pragma once
// A plain model of the tree search for the fuzz target: how texts are
// prepared and compared, and which row the search finds. Upper case follows
// ISO 8859-1: a-z and the accented small letters 0xE0..0xFE (not 0xF7, the
// division sign) have capitals 0x20 below them; 0xFF has none in the set.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

char UpperModel(char c);
char LowerModel(char c);
// A letter with a diacritic as its base letter in upper case (\xE7 and \xC7
// are C); the letters of their own (\xC6, \xD0, \xD8, \xDE, \xDF) and every
// other byte as UpperModel leaves them.
char BaseModel(char c);

enum class AccentsModel { Keep, Ignore };

// Trailing blanks off, then upper case (and the base letters, when the
// accents are ignored); leading blanks stay.
std::string PreparedModel(std::string_view text, AccentsModel accents = AccentsModel::Keep);

// Exact: the prepared texts are equal. Part: the prepared search text occurs
// in the prepared caption; an empty search text occurs nowhere.
bool MatchesModel(std::string_view find, std::string_view caption, bool exact,
                  AccentsModel accents = AccentsModel::Keep);

// The first row from `start` (counted from 1) whose caption matches.
std::optional<std::size_t> FindFromModel(const std::vector<std::string>& captions, std::string_view find, bool exact,
                                         std::size_t start, AccentsModel accents = AccentsModel::Keep);

}  // namespace fuzz
