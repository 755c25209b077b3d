/*
 * Turns rows of RGB bytes into a complete PNG held in one string. EncodePng checks the picture,
 * lays its rows out in one buffer, wraps that as a zlib stream and passes header, data and end to
 * Chunk in the order the format requires. Put32 writes the sizes and checksums high byte first;
 * only the lengths of the stored blocks go low byte first, as deflate wants them.
 */
#include "display/win32/Png.h"

#include <algorithm>
#include <array>

namespace win32display {
namespace {

void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The CRC covers the type and the data but not the length, so those two are joined first. Empty
// data, as for IEND, still gets its length of 0 and a CRC.
void Chunk(std::string& out, const char (&type)[5], const std::string& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  std::string body(type, 4);
  body += data;
  out += body;
  Put32(out, Crc32(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
}

}  // namespace

// The caller keeps x and y inside the picture. With a width of 10, (2, 1) starts at byte (10 + 2)
// * 3 = 36.
std::uint32_t Picture::At(int x, int y) const {
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  return (std::uint32_t{rgb[at]} << 16) | (std::uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
}

// The inversions on entry and exit cancel out between calls, so passing a result back as `crc`
// continues the sum over the next bytes.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size, std::uint32_t crc) {
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = kTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t Adler32(const std::uint8_t* bytes, std::size_t size, std::uint32_t adler) {
  std::uint32_t a = adler & 0xFFFF;
  std::uint32_t b = adler >> 16;
  for (std::size_t i = 0; i < size; ++i) {
    a = (a + bytes[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

std::string EncodePng(const Picture& picture) {
  // The match with rgb's size keeps the row copies below inside the vector.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3) {
    return {};
  }
  // Each row is its filter byte (0: none) and its pixels.
  const std::size_t row = static_cast<std::size_t>(picture.width) * 3;
  std::vector<std::uint8_t> raw;
  raw.reserve((row + 1) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), picture.rgb.begin() + static_cast<std::ptrdiff_t>(row * y),
               picture.rgb.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)));
  }
  // zlib: its header (deflate, 32 KiB window, no dictionary, fastest), stored
  // blocks of at most 65535 bytes, the last one marked, and the Adler-32.
  std::string zlib = "\x78\x01";
  constexpr std::size_t kBlock = 65535;
  // 70000 raw bytes give a block of 65535 with flag 0, then one of 4465 with flag 1.
  for (std::size_t at = 0; at < raw.size(); at += kBlock) {
    const std::size_t length = std::min(kBlock, raw.size() - at);
    zlib += static_cast<char>(at + length == raw.size() ? 1 : 0);
    zlib += static_cast<char>(length & 0xFF);
    zlib += static_cast<char>(length >> 8);
    // The length again with its bits inverted, which a stored block must carry after it.
    zlib += static_cast<char>(~length & 0xFF);
    zlib += static_cast<char>((~length >> 8) & 0xFF);
    zlib.append(reinterpret_cast<const char*>(raw.data() + at), length);
  }
  Put32(zlib, Adler32(raw.data(), raw.size()));

  std::string header;
  Put32(header, static_cast<std::uint32_t>(picture.width));
  Put32(header, static_cast<std::uint32_t>(picture.height));
  header += "\x08\x02";            // 8 bits a sample, RGB
  header += std::string(3, '\0');  // deflate, adaptive filters, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", {});
  return png;
}

}  // namespace win32display
