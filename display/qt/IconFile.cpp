/*
 * Decodes an icon or cursor file from memory into ARGB32 images. ReadIconFile checks the
 * directory, then walks its entries and hands each image's bytes either to Qt's PNG reader or to
 * ReadBitmap. Each length and offset taken from the bytes is checked before the data it points to
 * is read. The first image that cannot be read refuses the whole file, so a returned result holds
 * one image per directory entry.
 */
#include "display/qt/IconFile.h"

#include <cstdint>
#include <cstring>

namespace qtdisplay {
namespace {

// Little-endian, byte by byte, so the data needs no alignment. The unsigned casts keep bytes from
// 0x80 up from being sign-extended.
std::uint16_t U16(const char* p) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}
std::uint32_t U32(const char* p) {
  return static_cast<std::uint32_t>(U16(p)) | (static_cast<std::uint32_t>(U16(p + 2)) << 16);
}

constexpr std::size_t kDirectoryHeader = 6;
constexpr std::size_t kDirectoryEntry = 16;
constexpr std::size_t kBitmapHeader = 40;
// The array also holds the literal's closing zero, so the comparison passes a length of 8.
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

bool Fail(std::string* error, const char* reason) {
  if (error) *error = reason;
  return false;
}

// A device-independent bitmap as icons store it: the header, colour rows
// bottom-up, then the 1-bit mask rows (1 = transparent), each row padded to
// four bytes.
bool ReadBitmap(const char* data, std::size_t size, QImage* out, std::string* error) {
  if (size < kBitmapHeader) return Fail(error, "image shorter than its header");
  const std::uint32_t header_size = U32(data);
  const auto width = static_cast<std::int32_t>(U32(data + 4));
  // The stored height counts the colour rows and the mask rows together, so a 32-pixel icon says
  // 64. Read as signed, a negative height is refused below.
  const auto double_height = static_cast<std::int32_t>(U32(data + 8));
  const std::uint16_t bits = U16(data + 14);
  const std::uint32_t compression = U32(data + 16);
  if (header_size < kBitmapHeader || header_size > size) return Fail(error, "bad bitmap header size");
  // These limits keep the size arithmetic small: at most 4096 bytes a row and 1024 rows of colour.
  if (width <= 0 || width > 1024 || double_height <= 0 || double_height > 2048 || double_height % 2)
    return Fail(error, "bad bitmap size");
  if (compression != 0) return Fail(error, "compressed bitmaps are not read");
  if (bits != 32 && bits != 24) return Fail(error, "only 24- and 32-bit images are read");
  const int height = double_height / 2;
  // Rounds the row up to whole 32-bit words. At 17 pixels and 24 bits, 408 bits become 13 words,
  // or 52 bytes; the mask row for that width takes 4 bytes.
  const std::size_t colour_row = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  const std::size_t mask_row = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
  const std::size_t colour_bytes = colour_row * height;
  const std::size_t needed = header_size + colour_bytes;
  if (needed > size) return Fail(error, "image data cut short");
  // The mask may be missing in 32-bit images, whose alpha says it all.
  const bool has_mask = needed + mask_row * height <= size;
  if (bits == 24 && !has_mask) return Fail(error, "24-bit image without its mask");
  const char* colours = data + header_size;
  const char* mask = colours + colour_bytes;

  QImage image(width, height, QImage::Format_ARGB32);
  bool any_alpha = false;
  for (int y = 0; y < height; ++y) {
    // Stored rows run bottom-up, so the top line of the image comes from the last stored row.
    const char* row = colours + colour_row * (height - 1 - y);
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(row + x * (bits / 8));
      const int alpha = bits == 32 ? p[3] : 255;
      any_alpha = any_alpha || (bits == 32 && alpha != 0);
      // Pixels are stored blue, green, red, and then alpha when there are 32 bits.
      line[x] = qRgba(p[2], p[1], p[0], alpha);
    }
  }
  // Images whose alpha is all zero (old 32-bit writers) take the mask instead.
  if (has_mask && (bits == 24 || !any_alpha)) {
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const unsigned char*>(mask + mask_row * (height - 1 - y));
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < width; ++x) {
        // The leftmost pixel is the highest bit: x = 10 tests 0x20 in byte 1.
        const bool transparent = row[x / 8] & (0x80 >> (x % 8));
        // Opaque pixels need alpha forced to 255, because in the 32-bit case handled here it was
        // read as zero.
        line[x] = transparent ? qRgba(0, 0, 0, 0) : (line[x] | 0xFF000000u);
      }
    }
  }
  *out = image;
  return true;
}

std::optional<IconFile> Refuse(std::string* error, const char* reason) {
  Fail(error, reason);
  return std::nullopt;
}

}  // namespace

std::optional<IconFile> ReadIconFile(const QByteArray& bytes, std::string* error) {
  const char* data = bytes.constData();
  const auto size = static_cast<std::size_t>(bytes.size());
  if (size < kDirectoryHeader) return Refuse(error, "shorter than a directory");
  const std::uint16_t type = U16(data + 2);
  const std::uint16_t count = U16(data + 4);
  if (U16(data) != 0 || (type != 1 && type != 2)) return Refuse(error, "not an icon or cursor");
  if (count == 0) return Refuse(error, "no images");
  // The count has 16 bits, so this sum stays near one million at most and cannot overflow.
  if (kDirectoryHeader + kDirectoryEntry * count > size) return Refuse(error, "directory cut short");

  IconFile file;
  file.kind = type == 2 ? IconKind::Cursor : IconKind::Icon;
  for (std::uint16_t i = 0; i < count; ++i) {
    const char* entry = data + kDirectoryHeader + kDirectoryEntry * i;
    const std::uint32_t length = U32(entry + 8);
    const std::uint32_t offset = U32(entry + 12);
    // Subtracting after the offset check avoids offset + length, which could wrap where size_t has
    // 32 bits.
    if (offset > size || length > size - offset) return Refuse(error, "image outside the file");
    IconImage image;
    // In a cursor's entry these two fields hold the hot spot.
    if (file.kind == IconKind::Cursor) image.hot_spot = QPoint(U16(entry + 4), U16(entry + 6));
    const char* pixels = data + offset;
    // The length test comes first so that the comparison stays inside the image's bytes.
    if (length >= 8 && std::memcmp(pixels, kPngSignature, 8) == 0) {
      image.image = QImage::fromData(reinterpret_cast<const uchar*>(pixels), static_cast<int>(length), "PNG")
                        .convertToFormat(QImage::Format_ARGB32);
      if (image.image.isNull()) return Refuse(error, "unreadable PNG image");
    } else if (!ReadBitmap(pixels, length, &image.image, error)) {
      return std::nullopt;
    }
    file.images.push_back(std::move(image));
  }
  return file;
}

}  // namespace qtdisplay
