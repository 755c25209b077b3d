/*
 * Turns picture text into a Picture and lays out values by it. ParsePicture strips the prefix,
 * letter and flags in order and leaves the bare digits to ParseWidth; any failure gives nullopt.
 * Formatting goes through the Picture overloads, and the one that takes picture text parses it on
 * each call.
 */
#include "runtime/text/Picture.h"

#include <charconv>

namespace runtime {

namespace {

std::optional<std::size_t> ParseWidth(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::size_t width = 0;
  // A number too large for size_t comes back as an error, and digits left unread also refuse the
  // width.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), width);
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  if (width == 0 || width > kMaxPictureWidth) return std::nullopt;
  return width;
}

}  // namespace

std::optional<Picture> ParsePicture(std::string_view text) {
  if (!text.empty() && text.front() == '@') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const char letter = text.front();
  text.remove_prefix(1);

  Picture picture;
  if (letter == 's' || letter == 'S') {
    picture.kind = PictureKind::Text;
  } else if (letter == 'n' || letter == 'N') {
    picture.kind = PictureKind::Number;
    // The '-' is taken before the zero, so "n-06" parses and "n0-6" does not.
    if (!text.empty() && text.front() == '-') {
      picture.sign = NumberSign::Signed;
      text.remove_prefix(1);
    }
    // A leading zero asks for zero fill; "0" alone would be a width of 0.
    if (text.size() > 1 && text.front() == '0') {
      picture.fill = NumberFill::Zero;
      text.remove_prefix(1);
    }
  } else {
    return std::nullopt;
  }
  // from_chars would accept a leading sign or more zeros; only plain digits may follow.
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const std::optional<std::size_t> width = ParseWidth(text);
  if (!width) return std::nullopt;
  picture.width = *width;
  return picture;
}

std::string FormatNumber(long long value, const Picture& picture) {
  // The magnitude in unsigned arithmetic, so that the smallest long long has one.
  const bool negative = value < 0;
  const unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  // A 64-bit magnitude has at most 20 digits, so the conversion cannot run out of room.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
  const std::string_view digit_text(digits, static_cast<std::size_t>(result.ptr - digits));

  const std::size_t needed = digit_text.size() + (negative ? 1 : 0);
  // Width 0 means no padding for a picture of the text kind, whatever its own width.
  const std::size_t width = picture.kind == PictureKind::Number ? picture.width : 0;
  const std::size_t padding = width > needed ? width - needed : 0;

  std::string out;
  out.reserve(needed + padding);
  if (picture.kind == PictureKind::Number && picture.fill == NumberFill::Zero) {
    // The sign goes before the zeros but after blanks: -7 in width 4 gives "-007" or "  -7".
    if (negative) out.push_back('-');
    out.append(padding, '0');
  } else {
    out.append(padding, ' ');
    if (negative) out.push_back('-');
  }
  out.append(digit_text);
  return out;
}

std::string FormatNumber(long long value, std::string_view picture) {
  const std::optional<Picture> parsed = ParsePicture(picture);
  // A default Picture is of the text kind, so unparsable picture text ends in the plain decimal
  // form.
  return FormatNumber(value, parsed.value_or(Picture{}));
}

std::string FormatText(std::string_view text, const Picture& picture) {
  return std::string(text.substr(0, picture.width));
}

}  // namespace runtime
