// The PNG writer: files that a reader takes apart again into the same
// pixels, chunk by chunk, with every check sum right, and that are small
// where the picture is mostly flat, as a window's is.

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/win32/Png.h"

namespace win32test {
namespace {

using win32display::Picture;

// Reads a big-endian number, as PNG stores lengths, sizes and check sums: bytes 00 00 01 88 give
// 392. Each char goes through uint8_t first, since a signed char such as 0x89 would otherwise
// spread its sign over the higher bits. The caller sees to it that four bytes exist from `at`.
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
  // Twelve bytes are the least a chunk takes: length, type and CRC around empty data, as in IEND.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = Get32(png, at);
    Chunk chunk{png.substr(at + 4, 4), png.substr(at + 8, length)};
    // The CRC covers the type and the data but not the length before them.
    const std::string body = png.substr(at + 4, 4 + length);
    EXPECT_EQ(Get32(png, at + 8 + length), crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()))
        << chunk.type;
    chunks.push_back(chunk);
    at += 12 + length;
  }
  return chunks;
}

// Picks whichever neighbour lies nearest to a + b - c; ties go to a, then b, and a decoder must
// keep that order. With a = 10, b = 40, c = 30, p is 20 and both a and c are 10 away, so a wins.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The pixels of an 8-bit RGB file as a reader makes them of its one IDAT.
Picture Decode(const std::string& png) {
  const std::vector<Chunk> chunks = Chunks(png);
  EXPECT_EQ(chunks.size(), 3u);
  // EXPECT_EQ lets the test run on, so this return keeps the indexing below within the three
  // chunks.
  if (chunks.size() != 3u) return {};
  EXPECT_EQ(chunks[0].type, "IHDR");
  EXPECT_EQ(chunks[0].data.substr(8), std::string("\x08\x02\x00\x00\x00", 5)) << "8-bit RGB";
  EXPECT_EQ(chunks[1].type, "IDAT");
  EXPECT_EQ(chunks[2].type, "IEND");
  Picture picture{static_cast<int>(Get32(chunks[0].data, 0)), static_cast<int>(Get32(chunks[0].data, 4)), {}};
  const std::size_t row = static_cast<std::size_t>(picture.width) * 3;
  // Each row carries one filter byte before its pixels: 392 by 625 needs (1176 + 1) * 625 =
  // 735,625 bytes.
  std::vector<std::uint8_t> raw((row + 1) * picture.height);
  uLongf size = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(chunks[1].data.data()), chunks[1].data.size()),
            Z_OK);
  EXPECT_EQ(size, raw.size());
  picture.rgb.resize(row * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t type = raw[(row + 1) * y];
    EXPECT_LE(type, 4) << "row " << y;
    // The neighbours come from the pixels already rebuilt, not from `raw`, so rows must go top
    // down and bytes left to right. Three bytes back is the same channel of the pixel to the left;
    // beyond the edge a neighbour counts as 0.
    for (std::size_t i = 0; i < row; ++i) {
      const int a = i >= 3 ? picture.rgb[row * y + i - 3] : 0;
      const int b = y > 0 ? picture.rgb[row * (y - 1) + i] : 0;
      const int c = y > 0 && i >= 3 ? picture.rgb[row * (y - 1) + i - 3] : 0;
      const int predicted = type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : type == 4 ? Paeth(a, b, c) : 0;
      // The sum wraps at 256, as the filters require: 250 + 10 gives 4.
      picture.rgb[row * y + i] = static_cast<std::uint8_t>(raw[(row + 1) * y + 1 + i] + predicted);
    }
  }
  return picture;
}

// Neighbouring pixels always differ here, unlike in the flat window picture; pixel (2, 1) is 2, 1,
// 3.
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

// A window's face: one colour, a white pane with a frame and lines of "text".
Picture WindowLike(int width, int height) {
  Picture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  auto put = [&](int x, int y, std::uint32_t colour) {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    picture.rgb[at] = static_cast<std::uint8_t>(colour >> 16);
    picture.rgb[at + 1] = static_cast<std::uint8_t>(colour >> 8);
    picture.rgb[at + 2] = static_cast<std::uint8_t>(colour);
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool pane = x > 8 && x < width - 8 && y > 100 && y < height - 20;
      // Text fills four rows of every sixteen in the pane's left half, with each fifth pixel left
      // white and the gaps shifting from row to row: at y = 101, x = 9 is black and x = 12 white.
      const bool text = pane && (y / 4) % 4 == 1 && (x * 7 + y) % 5 != 0 && x < width / 2;
      put(x, y, text ? 0x000000 : pane ? 0xFFFFFF : 0xC8DEE3);
    }
  }
  return picture;
}

TEST(Png, ReadsBackAsTheSamePixels) {
  for (const Picture& picture : {Gradient(3, 2), Gradient(200, 150), WindowLike(392, 625)}) {
    SCOPED_TRACE(picture.width);
    const Picture read = Decode(win32display::EncodePng(picture));
    EXPECT_EQ(read.width, picture.width);
    EXPECT_EQ(read.height, picture.height);
    EXPECT_TRUE(read.rgb == picture.rgb);
  }
}

TEST(Png, AWindowsPictureIsCompressed) {
  const Picture picture = WindowLike(392, 625);
  const std::string png = win32display::EncodePng(picture);
  // 735,000 bytes of pixels; Linux writes some 33 KB for the tree window.
  EXPECT_LT(png.size(), 40'000u) << "of " << picture.rgb.size() << " bytes of pixels";
}

TEST(Png, NoFileForNoPixels) {
  EXPECT_EQ(win32display::EncodePng(Picture{}), "");
  // Two by two pixels need 12 bytes, so five are refused with an empty string.
  EXPECT_EQ(win32display::EncodePng(Picture{2, 2, std::vector<std::uint8_t>(5)}), "") << "too few bytes";
}

}  // namespace
}  // namespace win32test
