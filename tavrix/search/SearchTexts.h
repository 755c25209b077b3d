#pragma once
// The texts of the search's question, each written once.

namespace tavrix {

inline constexpr const char* kNotFoundTail = "' not found.";
inline constexpr const char* kTwoLineBreaks = "\r\n\r\n";
inline constexpr const char* kSearchAgain = "Continue search from beginning?";
inline constexpr const char* kSearchTitle = "Search results";

}  // namespace tavrix
