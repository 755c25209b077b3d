/*
 * Takes bytes straight from the stream's buffer up to a '\n' or the end.
 */
#include "display/console/LineReader.h"

namespace console {

LineReader::LineReader(std::istream& in, std::size_t max_bytes) : in_(in), max_bytes_(max_bytes) {}

std::optional<InputLine> LineReader::Next() {
  std::streambuf* buffer = in_.rdbuf();
  if (buffer == nullptr) return std::nullopt;
  InputLine line;
  bool any = false;
  for (;;) {
    const auto c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in_.setstate(std::ios::eofbit);
      break;
    }
    any = true;
    if (c == '\n') break;
    // Past the limit a byte is dropped but still counted, which is what makes Cut() true.
    if (line.text.size() < max_bytes_) line.text.push_back(static_cast<char>(c));
    ++line.length;
  }
  // An empty line has consumed its '\n', so it is returned.
  if (!any) return std::nullopt;
  return line;
}

}  // namespace console
