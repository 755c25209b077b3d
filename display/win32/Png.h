#pragma once
// A PNG writer small enough to read at a glance: 8-bit RGB, no filter, the
// image data in stored (uncompressed) deflate blocks inside a zlib stream,
// every chunk with its CRC. Pictures of a window are a few hundred kilobytes
// so, which is what a screenshot costs; any PNG reader opens them. Pure; any
// thread.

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

// The file's bytes; empty for a picture without pixels.
std::string EncodePng(const Picture& picture);

// The CRC-32 of PNG chunks and the Adler-32 of zlib streams, for whoever
// checks a file.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* bytes, std::size_t size, std::uint32_t adler = 1);

}  // namespace win32display
