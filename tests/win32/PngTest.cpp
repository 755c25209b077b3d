// The PNG writer: files that a reader takes apart again into the same
// pixels, chunk by chunk, with every check sum right.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/win32/Png.h"

namespace win32test {
namespace {

using win32display::Picture;

// Takes an encoded file apart with a small reader and compares the result with the picture that
// went in. Chunks splits the file, Inflate joins the stored blocks of the IDAT data into rows, and
// the test holds those rows against the pixels. Get32 reads big-endian numbers for both. The check
// sums are recomputed with the writer's own Crc32 and Adler32, so the last test pins these two to
// known values.
std::uint32_t Get32(const std::string& bytes, std::size_t at) {
  return (std::uint32_t{static_cast<std::uint8_t>(bytes[at])} << 24) |
         (std::uint32_t{static_cast<std::uint8_t>(bytes[at + 1])} << 16) |
         (std::uint32_t{static_cast<std::uint8_t>(bytes[at + 2])} << 8) | static_cast<std::uint8_t>(bytes[at + 3]);
}

struct Chunk {
  std::string type;
  std::string data;
};

// The chunks of a PNG file, each checked against its CRC.
std::vector<Chunk> Chunks(const std::string& png) {
  std::vector<Chunk> chunks;
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // A chunk has 12 bytes besides its data: length, type and CRC, 4 bytes each. The first chunk
  // starts at 8, so its data starts at 16.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = Get32(png, at);
    Chunk chunk{png.substr(at + 4, 4), png.substr(at + 8, length)};
    // The CRC covers the type and the data, but not the length before them.
    const std::string body = png.substr(at + 4, 4 + length);
    EXPECT_EQ(Get32(png, at + 8 + length),
              win32display::Crc32(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()))
        << chunk.type;
    chunks.push_back(chunk);
    at += 12 + length;
  }
  return chunks;
}

// The bytes of a zlib stream of stored blocks, its Adler-32 checked.
std::vector<std::uint8_t> Inflate(const std::string& zlib) {
  std::vector<std::uint8_t> out;
  EXPECT_EQ((static_cast<std::uint8_t>(zlib[0]) * 256 + static_cast<std::uint8_t>(zlib[1])) % 31, 0u);
  std::size_t at = 2;
  for (bool last = false; !last;) {
    // The lowest bit marks the last block. If the stream ends before such a block, at() throws
    // instead of reading on.
    last = zlib.at(at) & 1;
    EXPECT_EQ((zlib[at] >> 1) & 3, 0) << "a stored block";
    // Block lengths have the low byte first, unlike the Adler-32 at the end, and their complement
    // follows: 20 is stored as 14 00 EB FF.
    const unsigned length = static_cast<std::uint8_t>(zlib[at + 1]) | (static_cast<std::uint8_t>(zlib[at + 2]) << 8);
    const unsigned check = static_cast<std::uint8_t>(zlib[at + 3]) | (static_cast<std::uint8_t>(zlib[at + 4]) << 8);
    EXPECT_EQ(length ^ check, 0xFFFFu);
    out.insert(out.end(), zlib.begin() + static_cast<std::ptrdiff_t>(at + 5),
               zlib.begin() + static_cast<std::ptrdiff_t>(at + 5 + length));
    at += 5 + length;
  }
  EXPECT_EQ(Get32(zlib, at), win32display::Adler32(out.data(), out.size()));
  EXPECT_EQ(at + 4, zlib.size());
  return out;
}

// Red holds the column and green the row, so swapped axes or channels show up as differences. With
// sides up to 256 no value wraps; pixel (2, 1) is 2, 1, 3.
Picture Gradient(int width, int height) {
  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.rgb.push_back(static_cast<std::uint8_t>(x));
      picture.rgb.push_back(static_cast<std::uint8_t>(y));
      picture.rgb.push_back(static_cast<std::uint8_t>(x ^ y));
    }
  }
  return picture;
}

TEST(Png, ReadsBackAsTheSamePixelsInOneBlockOrMany) {
  // 3 x 2 fits one stored block; 200 x 150 (90,150 bytes of rows) needs two.
  for (const auto& [width, height] : {std::pair{3, 2}, std::pair{200, 150}}) {
    SCOPED_TRACE(width);
    const Picture picture = Gradient(width, height);
    const std::vector<Chunk> chunks = Chunks(win32display::EncodePng(picture));
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(Get32(chunks[0].data, 0), static_cast<std::uint32_t>(width));
    EXPECT_EQ(Get32(chunks[0].data, 4), static_cast<std::uint32_t>(height));
    EXPECT_EQ(chunks[0].data.substr(8), std::string("\x08\x02\x00\x00\x00", 5)) << "8-bit RGB";
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    const std::vector<std::uint8_t> rows = Inflate(chunks[1].data);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(height) * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
      // A row is one filter byte and then its pixels, so the two sides advance by different steps:
      // at width 3, row 1 has its filter byte at 10 and its pixels from 11, which match
      // picture.rgb from 9.
      const std::size_t at = static_cast<std::size_t>(y) * (width * 3 + 1);
      EXPECT_EQ(rows[at], 0) << "no filter";
      EXPECT_TRUE(std::equal(rows.begin() + static_cast<std::ptrdiff_t>(at + 1),
                             rows.begin() + static_cast<std::ptrdiff_t>(at + 1 + width * 3),
                             picture.rgb.begin() + static_cast<std::ptrdiff_t>(y * width * 3)))
          << "row " << y;
    }
  }
}

TEST(Png, KnownCheckSumsAndNoFileForNoPixels) {
  const std::string text = "123456789";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  EXPECT_EQ(win32display::Crc32(bytes, text.size()), 0xCBF43926u);
  EXPECT_EQ(win32display::Adler32(bytes, text.size()), 0x091E01DEu);
  EXPECT_EQ(win32display::EncodePng(Picture{}), "");
  // A 2 x 2 picture needs 12 bytes.
  EXPECT_EQ(win32display::EncodePng(Picture{2, 2, std::vector<std::uint8_t>(5)}), "") << "too few bytes";
}

}  // namespace
}  // namespace win32test
