/*
 * Checks the icon and cursor reader, and the image library over it, against the pictures built
 * into the program's resources. BuiltIn supplies the raw bytes; ReadIconFile turns them into a
 * kind and a list of images, or into no result and a reason. Malformed input is made by patching
 * one good icon at known offsets of its format.
 */
#include "display/qt/IconFile.h"

#include <gtest/gtest.h>

#include <QFile>

#include "display/qt/ImageLibrary.h"

namespace qttest {
namespace {

using qtdisplay::IconKind;
using qtdisplay::ReadIconFile;

// A failed open is recorded but does not stop the caller, which then gets an empty array and fails
// at its own check.
QByteArray BuiltIn(const char* name) {
  QFile file(QStringLiteral(":/images/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

TEST(IconFile, ReadsTheModulesImagesAtTheirSizes) {
  struct Case {
    const char* name;
    IconKind kind;
    std::vector<QSize> sizes;
  } const cases[] = {
      {"tavrix.ico", IconKind::Icon, {QSize(32, 32), QSize(16, 16)}},
      {"expandir.ico", IconKind::Icon, {QSize(20, 20)}},
      {"contraer.ico", IconKind::Icon, {QSize(20, 20)}},
      {"subir1.ico", IconKind::Icon, {QSize(20, 17)}},
      {"mano.cur", IconKind::Cursor, {QSize(32, 32)}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto file = ReadIconFile(BuiltIn(c.name), &error);
    ASSERT_TRUE(file) << c.name << ": " << error;
    EXPECT_EQ(file->kind, c.kind) << c.name;
    ASSERT_EQ(file->images.size(), c.sizes.size()) << c.name;
    // The sizes are compared in file order; the count was asserted first, so the index stays
    // within both lists.
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
      const QImage& image = file->images[i].image;
      EXPECT_EQ(image.size(), c.sizes[i]) << c.name;
      // 32-bit colour with a real alpha channel: some pixels see-through, some opaque.
      EXPECT_LT(qAlpha(image.pixel(0, 0)), 255) << c.name;
      EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255) << c.name;
    }
  }
}

TEST(IconFile, TheHandsHotSpotIsTheTipOfItsIndexFinger) {
  const auto file = ReadIconFile(BuiltIn("mano.cur"));
  ASSERT_TRUE(file);
  const qtdisplay::IconImage& hand = file->images.front();
  // A cursor's directory entry holds its hot spot where an icon's holds planes and bit count.
  EXPECT_EQ(hand.hot_spot, QPoint(13, 3));
  EXPECT_EQ(qAlpha(hand.image.pixel(13, 3)), 255) << "the hot spot lies on the finger";
  EXPECT_EQ(qAlpha(hand.image.pixel(13, 0)), 0) << "and at its tip";

  qtdisplay::ImageLibrary images;
  const std::optional<QCursor> cursor = images.Cursor("MANO.CUR");  // names in any letter case
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->hotSpot(), QPoint(13, 3));
  EXPECT_EQ(cursor->pixmap().size(), QSize(32, 32));
  EXPECT_FALSE(images.Cursor("expandir.ico")) << "an icon is no cursor";
  EXPECT_TRUE(images.Icon("nowhere.ico").isNull());
}

TEST(IconFile, RefusesMalformedFilesWithAReason) {
  const QByteArray good = BuiltIn("expandir.ico");
  // Overwrites bytes in place, so the length and every later offset stay the same.
  auto with = [&good](int at, QByteArray bytes) {
    QByteArray out = good;
    out.replace(at, bytes.size(), bytes);
    return out;
  };
  // The directory takes 6 bytes plus 16 per image, so this one-image file has its bitmap header at
  // 22, with the width at 4 and the bit depth at 14 within it. A count of 255 would need 6 + 255 *
  // 16 = 4086 bytes. The lengths are passed explicitly because a zero byte would end the literal.
  struct Case {
    const char* what;
    QByteArray bytes;
  } const cases[] = {
      {"empty", QByteArray()},
      {"not an icon", with(2, QByteArray("\x03\x00", 2))},
      {"no images", with(4, QByteArray("\x00\x00", 2))},
      {"directory past the end", with(4, QByteArray("\xFF\x00", 2))},
      {"image past the end", with(6 + 12, QByteArray("\xFF\xFF\x00\x00", 4))},
      {"cut short", good.left(good.size() / 2)},
      {"8-bit image", with(22 + 14, QByteArray("\x08\x00", 2))},
      {"absurd size", with(22 + 4, QByteArray("\x00\x00\x01\x00", 4))},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadIconFile(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace qttest
