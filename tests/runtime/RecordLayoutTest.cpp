/*
 * Pins down how a record type is described by offsets, sizes and field types, and how code that
 * holds just bytes uses that description. MenuEntry and help::Entry declare the same 443 bytes
 * separately; a queue filled through the first is read through the second and through its layout.
 * The later tests follow values in a Sample through WriteField, ReadField and CompareField, with
 * cutting, clamping and conversion on the way. The offsets are a contract between the two
 * declarations, so a change to one needs the same change in the other.
 */
#include "runtime/queue/RecordLayout.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "runtime/queue/Queue.h"

namespace runtime {
namespace {

// The menu entry as the tree module declares it: 443 bytes, no gaps, handed by
// reference to another library. Packed, because the record ends on an odd
// offset and natural alignment would add a byte after it.
#pragma pack(push, 1)
struct MenuEntry {
  // The text takes bytes 0 to 99 and the six LONGs 100 to 123. BOTON is byte 124 and ORDEN 125 to
  // 127, which puts PROCEDIMIENTO at 128.
  String<100> TEXTO;
  std::int32_t NORMALFG;
  std::int32_t NORMALBG;
  std::int32_t SELECTEDFG;
  std::int32_t SELECTEDBG;
  std::int32_t ICONO;
  std::int32_t LEVEL;
  std::uint8_t BOTON;
  String<3> ORDEN;
  String<255> PROCEDIMIENTO;
  String<30> PROCESO;
  String<30> MODULO;
};
#pragma pack(pop)

// Checked while compiling, so a changed field or lost packing stops the build before another
// declaration reads the wrong bytes. The last offset, 413, plus the 30 bytes of MODULO gives 443.
static_assert(sizeof(MenuEntry) == 443);
static_assert(offsetof(MenuEntry, TEXTO) == 0);
static_assert(offsetof(MenuEntry, NORMALFG) == 100);
static_assert(offsetof(MenuEntry, NORMALBG) == 104);
static_assert(offsetof(MenuEntry, SELECTEDFG) == 108);
static_assert(offsetof(MenuEntry, SELECTEDBG) == 112);
static_assert(offsetof(MenuEntry, ICONO) == 116);
static_assert(offsetof(MenuEntry, LEVEL) == 120);
static_assert(offsetof(MenuEntry, BOTON) == 124);
static_assert(offsetof(MenuEntry, ORDEN) == 125);
static_assert(offsetof(MenuEntry, PROCEDIMIENTO) == 128);
static_assert(offsetof(MenuEntry, PROCESO) == 383);
static_assert(offsetof(MenuEntry, MODULO) == 413);

const RecordLayout& MenuEntryLayout() {
  // The order sets the index that Field takes: TEXTO is 0, LEVEL 6 and MODULO 11. These indexes
  // start at 0, while the field numbers of SortByField start at 1.
  static const RecordLayout layout = RecordLayout::Of<MenuEntry>({
      Field("TEXTO", &MenuEntry::TEXTO),
      Field("NORMALFG", &MenuEntry::NORMALFG),
      Field("NORMALBG", &MenuEntry::NORMALBG),
      Field("SELECTEDFG", &MenuEntry::SELECTEDFG),
      Field("SELECTEDBG", &MenuEntry::SELECTEDBG),
      Field("ICONO", &MenuEntry::ICONO),
      Field("LEVEL", &MenuEntry::LEVEL),
      Field("BOTON", &MenuEntry::BOTON),
      Field("ORDEN", &MenuEntry::ORDEN),
      Field("PROCEDIMIENTO", &MenuEntry::PROCEDIMIENTO),
      Field("PROCESO", &MenuEntry::PROCESO),
      Field("MODULO", &MenuEntry::MODULO),
  });
  return layout;
}

// The same record as another library declares it on its own: other names,
// bytes for the caption, no shared header.
namespace help {
#pragma pack(push, 1)
struct Entry {
  char caption[100];
  // Covers bytes 100 to 115, which are four separate fields in MenuEntry, so icon and level fall
  // at the same offsets in both.
  std::int32_t colours[4];
  std::int32_t icon;
  std::int32_t level;
  std::uint8_t button;
  char order[3];
  char procedure[255];
  char process[30];
  char module[30];
};
#pragma pack(pop)
static_assert(sizeof(Entry) == 443);
static_assert(offsetof(Entry, level) == 120);
static_assert(offsetof(Entry, order) == 125);
static_assert(offsetof(Entry, procedure) == 128);
static_assert(offsetof(Entry, module) == 413);

// Owns its strings, so a row stays valid after the entry it was read from is gone. The defaulted
// comparison lets a test compare whole vectors of rows.
struct Row {
  std::string caption;
  std::int32_t level;
  std::string module;
  bool operator==(const Row&) const = default;
};

// What such a library does with the queue it is handed.
std::vector<Row> ReadMenu(QueueBase& queue) {
  std::vector<Row> rows;
  // Another record size means another declaration, and the copy below would then mix up fields or
  // run past the record. The caller gets no rows, as for an empty queue. Size is all that is
  // compared, so the offsets have to agree by declaration.
  if (queue.RecordSize() != sizeof(Entry)) return rows;
  for (std::size_t position = 1; position <= queue.Records(); ++position) {
    Entry entry;
    std::memcpy(&entry, queue.RecordBytes(position), sizeof entry);
    // The char arrays need not end in a zero byte, so the length of each view comes from sizeof.
    // Clip then drops the padding blanks, and the string copies the text out of the local entry.
    rows.push_back({std::string(Clip(std::string_view(entry.caption, sizeof entry.caption))), entry.level,
                    std::string(Clip(std::string_view(entry.module, sizeof entry.module)))});
  }
  return rows;
}
}  // namespace help

// The other nine fields keep whatever the buffer holds.
void AddMenuEntry(Queue<MenuEntry>& queue, std::string_view text, std::int32_t level, std::string_view module) {
  queue.Buffer().TEXTO = text;
  queue.Buffer().LEVEL = level;
  queue.Buffer().MODULO = module;
  queue.Add();
}

TEST(RecordLayout, DeducesOffsetsSizesAndTypesFromTheRecord) {
  const RecordLayout& layout = MenuEntryLayout();
  EXPECT_EQ(layout.Size(), 443u);
  ASSERT_EQ(layout.FieldCount(), 12u);

  struct Expected {
    std::size_t index;
    std::string_view name;
    std::size_t offset;
    std::size_t size;
    FieldType type;
  };
  // Indexes 2 to 5 are left out here; the static_asserts above cover the offsets of those fields.
  const Expected expected[] = {
      {0, "TEXTO", 0, 100, FieldType::Text},     {1, "NORMALFG", 100, 4, FieldType::Long},
      {6, "LEVEL", 120, 4, FieldType::Long},     {7, "BOTON", 124, 1, FieldType::Byte},
      {8, "ORDEN", 125, 3, FieldType::Text},     {9, "PROCEDIMIENTO", 128, 255, FieldType::Text},
      {10, "PROCESO", 383, 30, FieldType::Text}, {11, "MODULO", 413, 30, FieldType::Text},
  };
  for (const Expected& e : expected) {
    const FieldInfo* field = layout.Field(e.index);
    ASSERT_NE(field, nullptr) << e.name;
    EXPECT_EQ(field->name, e.name);
    EXPECT_EQ(field->offset, e.offset) << e.name;
    EXPECT_EQ(field->size, e.size) << e.name;
    EXPECT_EQ(field->type, e.type) << e.name;
  }
  // Twelve fields have the indexes 0 to 11, so 12 is the first that gives null.
  EXPECT_EQ(layout.Field(12), nullptr);
}

TEST(RecordLayout, DeducesEveryFieldType) {
  // Not packed, so there are gaps that the layout has to respect: with the usual alignment s lies
  // at 6 after the five bytes of ctext, ul at 12 and real at 16. The expected offsets come from
  // offsetof and follow the compiler.
  struct AllTypes {
    CString<5> ctext;
    std::int16_t s;
    std::uint16_t us;
    std::uint32_t ul;
    double real;
  };
  const RecordLayout layout = RecordLayout::Of<AllTypes>({
      Field("C", &AllTypes::ctext),
      Field("S", &AllTypes::s),
      Field("US", &AllTypes::us),
      Field("UL", &AllTypes::ul),
      Field("R", &AllTypes::real),
  });
  const FieldType types[] = {FieldType::CText, FieldType::Short, FieldType::UShort, FieldType::ULong, FieldType::Real};
  const std::size_t offsets[] = {offsetof(AllTypes, ctext), offsetof(AllTypes, s), offsetof(AllTypes, us),
                                 offsetof(AllTypes, ul), offsetof(AllTypes, real)};
  for (std::size_t i = 0; i < layout.FieldCount(); ++i) {
    EXPECT_EQ(layout.Field(i)->type, types[i]) << i;
    EXPECT_EQ(layout.Field(i)->offset, offsets[i]) << i;
  }
  EXPECT_EQ(layout.Size(), sizeof(AllTypes));
}

TEST(RecordLayout, FindIgnoresLetterCase) {
  const RecordLayout& layout = MenuEntryLayout();
  ASSERT_NE(layout.Find("procedimiento"), nullptr);
  EXPECT_EQ(layout.Find("procedimiento")->offset, 128u);
  EXPECT_EQ(layout.Find("Level"), layout.Field(6));
  // A prefix of a name is no match, and neither is the empty name.
  EXPECT_EQ(layout.Find("LEVE"), nullptr);
  EXPECT_EQ(layout.Find(""), nullptr);

  struct Accented {
    String<4> ano;
  };
  // 0xD1 and 0xF1 are the upper and lower case of one letter in a single-byte code page, so
  // folding has to reach beyond ASCII.
  const RecordLayout accented = RecordLayout::Of<Accented>({Field("A\xD1O", &Accented::ano)});
  EXPECT_NE(accented.Find("a\xF1o"), nullptr);  // "año" finds "AÑO"
}

TEST(RecordLayout, AnotherLibraryReadsTheQueueThroughItsOwnDeclaration) {
  Queue<MenuEntry> menu(&MenuEntryLayout());
  AddMenuEntry(menu, "Administracion", 1, "Administracion");
  AddMenuEntry(menu, "Instalaci\xF3n de Archivos", -2, "Administracion");
  AddMenuEntry(menu, "Generar Ayuda sobre...", 2, "Ayuda");

  EXPECT_EQ(help::ReadMenu(menu), (std::vector<help::Row>{{"Administracion", 1, "Administracion"},
                                                          {"Instalaci\xF3n de Archivos", -2, "Administracion"},
                                                          {"Generar Ayuda sobre...", 2, "Ayuda"}}));

  // The same through the queue's layout, by field name.
  const QueueBase& base = menu;
  // The base class does not know the record type. The name leads to offset and type, and ReadField
  // needs no more than these to return a LONG widened to 64 bits.
  const FieldInfo* level = base.Layout()->Find("LEVEL");
  const FieldInfo* text = base.Layout()->Find("TEXTO");
  ASSERT_NE(level, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::get<std::int64_t>(ReadField(base.RecordBytes(2), *level)), -2);
  const std::string caption = std::get<std::string>(ReadField(base.RecordBytes(2), *text));
  EXPECT_EQ(caption.size(), 100u);  // a STRING field with its padding
  EXPECT_EQ(Clip(caption), "Instalaci\xF3n de Archivos");
}

TEST(RecordLayout, SortAndKeyWorkOnPackedNumberFields) {
  Queue<MenuEntry> menu(&MenuEntryLayout());
  AddMenuEntry(menu, "c", 3, "");
  AddMenuEntry(menu, "a", -1, "");
  AddMenuEntry(menu, "b", 2, "");
  // LEVEL has to be ordered as a signed number: compared as unsigned, -1 would come last instead
  // of first.
  menu.Sort(&MenuEntry::LEVEL);
  EXPECT_EQ(help::ReadMenu(menu), (std::vector<help::Row>{{"a", -1, ""}, {"b", 2, ""}, {"c", 3, ""}}));
  menu.Buffer().LEVEL = 2;
  ASSERT_EQ(menu.GetByKey(&MenuEntry::LEVEL), ErrorCode::None);
  EXPECT_EQ(menu.Buffer().TEXTO, "b");
}

// Has a field of each type that WriteField is tested with. byte follows ctext with no gap, so a
// write past the end of ctext would land in it.
struct Sample {
  String<6> text;
  CString<4> ctext;
  std::uint8_t byte;
  std::int16_t shrt;
  std::uint16_t ushrt;
  std::int32_t lng;
  std::uint32_t ulng;
  double real;
};

const RecordLayout& SampleLayout() {
  static const RecordLayout layout = RecordLayout::Of<Sample>({
      Field("TEXT", &Sample::text),
      Field("CTEXT", &Sample::ctext),
      Field("BYTE", &Sample::byte),
      Field("SHORT", &Sample::shrt),
      Field("USHORT", &Sample::ushrt),
      Field("LONG", &Sample::lng),
      Field("ULONG", &Sample::ulng),
      Field("REAL", &Sample::real),
  });
  return layout;
}

TEST(FieldValue, WriteConvertsCutsAndClampsThenReadGivesItBack) {
  struct Case {
    std::string_view field;
    FieldValue written;
    // The comparison covers the type held as well as the value: integer fields give std::int64_t,
    // REAL gives double, and both text types give std::string.
    FieldValue read;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Text is cut to the field: six characters for TEXT, three for CTEXT, whose fourth byte is the
  // closing zero. Integer fields take the nearest limit, so 300 becomes 255 in BYTE and -40000
  // becomes -32768 in SHORT. Fractions are cut toward zero, -2.7 to -2, and NaN becomes 0. Text
  // written to a number field skips leading blanks and counts as far as it reads as a number:
  // "-3.9x" gives -3 and "abc" gives 0.
  const Case cases[] = {
      {"TEXT", std::string("ab"), std::string("ab    ")},
      {"TEXT", std::string("abcdefgh"), std::string("abcdef")},
      {"TEXT", std::int64_t{-42}, std::string("-42   ")},
      {"TEXT", 1.5, std::string("1.5   ")},
      {"CTEXT", std::string("abcdef"), std::string("abc")},
      {"CTEXT", std::string("x"), std::string("x")},
      {"BYTE", std::int64_t{200}, std::int64_t{200}},
      {"BYTE", std::int64_t{300}, std::int64_t{255}},
      {"BYTE", std::int64_t{-1}, std::int64_t{0}},
      {"SHORT", std::int64_t{-40000}, std::int64_t{-32768}},
      {"USHORT", std::int64_t{65535}, std::int64_t{65535}},
      {"LONG", std::int64_t{-7}, std::int64_t{-7}},
      {"LONG", -2.7, std::int64_t{-2}},
      {"LONG", 1e20, std::int64_t{std::numeric_limits<std::int32_t>::max()}},
      {"LONG", nan, std::int64_t{0}},
      {"LONG", std::string("  42"), std::int64_t{42}},
      {"LONG", std::string("+17"), std::int64_t{17}},
      {"LONG", std::string("-3.9x"), std::int64_t{-3}},
      {"LONG", std::string("abc"), std::int64_t{0}},
      {"ULONG", std::int64_t{4294967295}, std::int64_t{4294967295}},
      {"ULONG", std::string("99999999999999999999"), std::int64_t{4294967295}},
      {"REAL", std::int64_t{3}, 3.0},
      {"REAL", std::string(" 1.25"), 1.25},
      {"REAL", std::string("1e999"), std::numeric_limits<double>::infinity()},
      {"REAL", std::string(""), 0.0},
  };
  for (const Case& c : cases) {
    const FieldInfo* field = SampleLayout().Find(c.field);
    ASSERT_NE(field, nullptr);
    // A new sample for each case, so a write that did nothing could not pass on a value left by
    // the case before.
    Sample sample{};
    auto* bytes = reinterpret_cast<std::byte*>(&sample);
    WriteField(bytes, *field, c.written);
    EXPECT_EQ(ReadField(bytes, *field), c.read) << c.field << " index " << c.written.index();
  }
}

TEST(FieldValue, WritingATextFieldTouchesNoOtherByte) {
  Sample sample{};
  sample.ctext = "zz";
  sample.byte = 9;
  auto* bytes = reinterpret_cast<std::byte*>(&sample);
  // Both values are longer than their fields. byte holds 9 beforehand because it is the first
  // thing a write past the end of ctext would change.
  WriteField(bytes, *SampleLayout().Find("TEXT"), std::string("a very long value"));
  WriteField(bytes, *SampleLayout().Find("CTEXT"), std::string("abcdef"));
  EXPECT_EQ(sample.text.View(), "a very");
  EXPECT_EQ(sample.ctext.View(), "abc");
  EXPECT_EQ(sample.ctext[3], '\0');
  EXPECT_EQ(sample.byte, 9);
}

TEST(FieldValue, NumbersAreStoredLittleEndian) {
  // With another byte order, the bytes checked below and the direct read of lng could not both
  // hold, so the build stops here.
  static_assert(std::endian::native == std::endian::little, "the suite's records are little-endian");
  Sample sample{};
  auto* bytes = reinterpret_cast<std::byte*>(&sample);
  const FieldInfo& field = *SampleLayout().Find("LONG");
  WriteField(bytes, field, std::int64_t{0x01020304});
  // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
  const std::byte expected[] = {std::byte{4}, std::byte{3}, std::byte{2}, std::byte{1}};
  EXPECT_EQ(std::memcmp(bytes + field.offset, expected, 4), 0);
  EXPECT_EQ(sample.lng, 0x01020304);
}

TEST(FieldValue, CompareOrdersNaNLastAndEqualToItself) {
  Sample a{};
  Sample b{};
  const FieldInfo& real = *SampleLayout().Find("REAL");
  const auto* x = reinterpret_cast<const std::byte*>(&a);
  const auto* y = reinterpret_cast<const std::byte*>(&b);
  // Plain comparisons with NaN are false, which would give a sort no consistent order. Placing it
  // above even 1e300, and equal to itself, gives every pair a definite result.
  a.real = std::numeric_limits<double>::quiet_NaN();
  b.real = 1e300;
  EXPECT_EQ(CompareField(x, y, real), std::weak_ordering::greater);
  EXPECT_EQ(CompareField(y, x, real), std::weak_ordering::less);
  b.real = a.real;
  EXPECT_EQ(CompareField(x, y, real), std::weak_ordering::equivalent);
  // The two zeros differ in their sign bit, so this shows that values are compared and not bytes.
  a.real = -0.0;
  b.real = 0.0;
  EXPECT_EQ(CompareField(x, y, real), std::weak_ordering::equivalent);
}

}  // namespace
}  // namespace runtime
