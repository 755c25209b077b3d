#pragma once
// A PNG writer: 8-bit RGB, each row filtered with the filter that suits it
// best of PNG's five (the smallest sum of its bytes taken as signed, the
// rule PNG's own authors suggest), the rows compressed with zlib at its
// strongest. A window's picture, mostly flat colours, comes to a few tens of
// kilobytes. Pure; any thread.

#include <cstdint>
#include <string>
#include <vector>

namespace win32display {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, rows top first

  // The colour at (x, y) as 0xRRGGBB.
  std::uint32_t At(int x, int y) const;
};

// The file's bytes; empty for a picture without pixels, or one zlib could not compress.
std::string EncodePng(const Picture& picture);

}  // namespace win32display
