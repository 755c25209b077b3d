/*
 * Checks the help index that nux::GenAyuda makes from a menu queue. The queue carries a layout
 * that names some of its fields, and through it the library can read a record type that it does
 * not share. Fill builds the menu, Bytes records the queue's full content before and after the
 * call, and LastIndex gives the text that was made. A second queue without a layout shows what
 * happens when the entries cannot be read.
 */
#include "siblings/nux/Nux.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "SiblingTest.h"
#include "runtime/queue/Queue.h"
#include "runtime/queue/RecordLayout.h"
#include "runtime/text/String.h"

namespace {

using siblingtest::TraceSpy;

// The menu entry as the tree declares it, written out here on its own so that
// the test does not share a declaration with the help library.
#pragma pack(push, 1)
struct TreeEntry {
  runtime::String<100> TEXTO;
  std::int32_t NORMALFG = 0, NORMALBG = 0, SELECTEDFG = 0, SELECTEDBG = 0, ICONO = 0, LEVEL = 0;
  std::uint8_t BOTON = 0;
  runtime::String<3> ORDEN;
  runtime::String<255> PROCEDIMIENTO;
  runtime::String<30> PROCESO;
  runtime::String<30> MODULO;
};
#pragma pack(pop)
// Holds only with the packing above: 100 bytes of TEXTO, six numbers of 4 and BOTON put ORDEN at
// 125; then 3 + 255 + 30 put MODULO at 413, and its 30 bytes end at 443.
static_assert(sizeof(TreeEntry) == 443 && offsetof(TreeEntry, ORDEN) == 125 && offsetof(TreeEntry, MODULO) == 413);

// Names three of the fields, so only these appear in the trace of a record. The layout is static
// because the queue is given a pointer to it, which must stay valid.
const runtime::RecordLayout& TreeEntryLayout() {
  static const runtime::RecordLayout layout = runtime::RecordLayout::Of<TreeEntry>({
      runtime::Field("TEXTO", &TreeEntry::TEXTO),
      runtime::Field("LEVEL", &TreeEntry::LEVEL),
      runtime::Field("ORDEN", &TreeEntry::ORDEN),
  });
  return layout;
}

struct Entry {
  const char* text;
  std::int32_t level;
  const char* orden;
};

// The one buffer is reused for every record, so each field used is set again before Add.
void Fill(runtime::Queue<TreeEntry>& queue, const std::vector<Entry>& entries) {
  for (const Entry& entry : entries) {
    queue.Buffer().TEXTO = entry.text;
    queue.Buffer().LEVEL = entry.level;
    queue.Buffer().ORDEN = entry.orden;
    queue.Buffer().NORMALFG = 0;
    queue.Buffer().SELECTEDBG = 3123963;
    queue.Buffer().PROCEDIMIENTO = "KEY";
    queue.Add();
  }
}

// Records are numbered from 1. The buffer goes in last, so a change to it is noticed even if every
// record is intact.
std::vector<std::byte> Bytes(const runtime::QueueBase& queue) {
  std::vector<std::byte> bytes;
  for (std::size_t i = 1; i <= queue.Records(); ++i) {
    bytes.insert(bytes.end(), queue.RecordBytes(i), queue.RecordBytes(i) + queue.RecordSize());
  }
  bytes.insert(bytes.end(), queue.BufferBytes(), queue.BufferBytes() + queue.RecordSize());
  return bytes;
}

// The sign of a level does not matter to the index, only its size: levels 2 and -2 are indented by
// two blanks, while 1, -1 and 0 are not. The line of underscores is left out and its number 004 is
// not given to another entry. The last entry has no ORDEN and gets its position in the queue, 7,
// as 007.
TEST(GenAyuda, IndexesTheMenuReadThroughItsOwnDeclarationAndLeavesTheQueue) {
  runtime::Queue<TreeEntry> menu(&TreeEntryLayout());
  Fill(menu, {
                 {"Administracion", -1, "001"},
                 {"Politicas", 2, "002"},
                 {"Compa\xF1ias para Estructuras Administrativas", 2, "003"},
                 {"___________________________________", 2, "004"},
                 {"Ayuda", 1, "005"},
                 {"Registro", -2, "006"},
                 {"Sin orden", 0, ""},
             });
  ASSERT_EQ(menu.Get(2), runtime::ErrorCode::None);
  // Changed without a Put, so the buffer now differs from record 2. If GenAyuda loaded records
  // through the buffer, this text would be lost and the comparison of bytes would fail.
  menu.Buffer().TEXTO = "en el buffer";
  const std::vector<std::byte> before = Bytes(menu);
  const std::uint64_t version = menu.Version();

  TraceSpy spy;
  nux::GenAyuda("Administracion del Sistema", "Tvrix:TreeApp", menu);

  EXPECT_EQ(nux::LastIndex(),
            "Administracion del Sistema\n"
            "001 Administracion\n"
            "002   Politicas\n"
            "003   Compa\xF1ias para Estructuras Administrativas\n"
            "005 Ayuda\n"
            "006   Registro\n"
            "007 Sin orden\n");
  EXPECT_EQ(Bytes(menu), before);
  // The version and the current record are compared as well, because a Put of the same bytes would
  // leave the content equal.
  EXPECT_EQ(menu.Version(), version);
  EXPECT_EQ(menu.Pointer(), 2u);

  const std::vector<runtime::TraceEvent> calls = spy.Raw();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(siblingtest::Render(calls[0]["call"]), R"("Nux:GenAyuda")");
  EXPECT_TRUE(calls[0]["result"].IsNull());
  const auto& args = std::get<std::shared_ptr<const runtime::TraceList>>(calls[0]["args"].Get());
  ASSERT_EQ(args->size(), 3u);
  EXPECT_EQ(siblingtest::Render((*args)[0]), R"("Administracion del Sistema")");
  EXPECT_EQ(siblingtest::Render((*args)[1]), R"("Tvrix:TreeApp")");
  const auto& records = std::get<std::shared_ptr<const runtime::TraceList>>((*args)[2].Get());
  ASSERT_EQ(records->size(), 7u);
  // TEXTO is a fixed field of 100 characters: the 9 of "Politicas" are followed by 91 blanks, and
  // the trace keeps them.
  EXPECT_EQ(siblingtest::Render((*records)[1]),
            R"({"TEXTO":"Politicas)" + std::string(91, ' ') + R"(","LEVEL":2,"ORDEN":"002"})");
}

// The record has a field called TEXTO, but the queue was given no layout, so its text cannot be
// found and no entry is listed. The title loses its trailing blanks.
TEST(GenAyuda, AQueueOfAnotherRecordGivesTheTitleAlone) {
  struct Other {
    runtime::String<10> TEXTO;
  };
  runtime::Queue<Other> other;
  other.Buffer().TEXTO = "Otro";
  other.Add();
  nux::GenAyuda("Administracion del Sistema  ", "Tvrix:TreeApp", other);
  EXPECT_EQ(nux::LastIndex(), "Administracion del Sistema\n");
}

}  // namespace
