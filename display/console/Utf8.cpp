#include "display/console/Utf8.h"

#include "runtime/text/Utf8.h"

namespace console {

std::size_t CountIllFormedUtf8(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    const runtime::Utf8Step step = runtime::DecodeUtf8(text);
    if (!step.well_formed) ++count;
    text.remove_prefix(step.length);
  }
  return count;
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const runtime::Utf8Step step = runtime::DecodeUtf8(text);
    if (step.well_formed) {
      out.append(text.substr(0, step.length));
    } else {
      out += "\xEF\xBF\xBD";
    }
    text.remove_prefix(step.length);
  }
  return out;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t max_bytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t step = runtime::DecodeUtf8(text.substr(end)).length;
    if (end + step > max_bytes) break;
    end += step;
  }
  return text.substr(0, end);
}

}  // namespace console
