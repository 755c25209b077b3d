/*
 * Builds a PNG in memory from raw RGB bytes. EncodePng checks the buffer against the dimensions,
 * filters the rows one by one into a single raw buffer, deflates that buffer whole and wraps it as
 * one IDAT chunk between IHDR and IEND. Chunk and Put32 append to a string that their caller owns,
 * so the order of the calls is the order of the bytes.
 */
#include "display/win32/Png.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace win32display {
namespace {

constexpr std::size_t kPixel = 3;  // bytes of an RGB pixel

// Most significant byte first, as PNG stores its integers: 300 is appended as 00 00 01 2C.
void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data alone but the checksum covers type and data, hence the joined `body`.
void Chunk(std::string& out, const char (&type)[5], const std::string& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  std::string body(type, 4);
  body += data;
  out += body;
  Put32(out, static_cast<std::uint32_t>(
                 crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// Picks the neighbour nearest to left + up - up_left. Ties go to left, then up, an order the
// decoder repeats. With 10, 20 and 15 the guess is 15, so up_left wins.
std::uint8_t Paeth(int left, int up, int up_left) {
  const int guess = left + up - up_left;
  const int to_left = std::abs(guess - left), to_up = std::abs(guess - up), to_up_left = std::abs(guess - up_left);
  if (to_left <= to_up && to_left <= to_up_left) return static_cast<std::uint8_t>(left);
  return static_cast<std::uint8_t>(to_up <= to_up_left ? up : up_left);
}

// The row at `now` under PNG's filter `type` (0 to 4) into `out`; `above` is
// the row above it, nullptr for the first.
void Filter(int type, const std::uint8_t* now, const std::uint8_t* above, std::size_t size, std::uint8_t* out) {
  for (std::size_t i = 0; i < size; ++i) {
    const int left = i >= kPixel ? now[i - kPixel] : 0;
    const int up = above ? above[i] : 0;
    const int up_left = above && i >= kPixel ? above[i - kPixel] : 0;
    int predicted = 0;
    switch (type) {
      case 1: predicted = left; break;
      case 2: predicted = up; break;
      case 3: predicted = (left + up) / 2; break;
      case 4: predicted = Paeth(left, up, up_left); break;
      default: break;
    }
    // The difference wraps modulo 256, and the decoder's addition wraps back: 3 predicted as 5 is
    // stored as 254.
    out[i] = static_cast<std::uint8_t>(now[i] - predicted);
  }
}

}  // namespace

std::uint32_t Picture::At(int x, int y) const {
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * kPixel;
  return (std::uint32_t{rgb[at]} << 16) | (std::uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
}

std::string EncodePng(const Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * kPixel) {
    return {};
  }
  // Each row is its filter byte and its filtered pixels.
  const std::size_t row = static_cast<std::size_t>(picture.width) * kPixel;
  std::vector<std::uint8_t> raw((row + 1) * picture.height);
  std::vector<std::uint8_t> trial(row);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* now = picture.rgb.data() + row * y;
    const std::uint8_t* above = y > 0 ? now - row : nullptr;
    std::uint8_t* out = raw.data() + (row + 1) * y;
    // Starts at the maximum so that type 0 fills the row first; a later type must be strictly
    // smaller to replace it.
    unsigned long best = ~0ul;
    for (int type = 0; type <= 4; ++type) {
      Filter(type, now, above, row, trial.data());
      unsigned long sum = 0;
      // Bytes from 128 up count as negatives: 254 adds 2, not 254.
      for (std::uint8_t byte : trial) sum += byte < 128 ? byte : 256 - byte;
      if (sum < best) {
        best = sum;
        out[0] = static_cast<std::uint8_t>(type);
        std::copy(trial.begin(), trial.end(), out + 1);
      }
    }
  }
  // Goes into compress2 as the buffer's capacity and comes back as the length written, which the
  // resize then cuts to.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string zlib(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(zlib.data()), &size, raw.data(), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return {};
  }
  zlib.resize(size);

  std::string header;
  Put32(header, static_cast<std::uint32_t>(picture.width));
  Put32(header, static_cast<std::uint32_t>(picture.height));
  header += "\x08\x02";            // 8 bits a sample, RGB
  // Built by count, since appending a literal would stop at its first zero byte.
  header += std::string(3, '\0');  // deflate, adaptive filters, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", {});
  return png;
}

}  // namespace win32display
