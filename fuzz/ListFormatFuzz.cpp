// The list-format parser: never crashes, accepts exactly the formats of the
// grammar (ListFormatModel.h), numbers the fields of every column as the
// record holds them, and gives the same columns back for its own rendering.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "fuzz/ListFormatModel.h"
#include "runtime/description/ListFormat.h"

namespace {

// Fields follow each other without gaps or overlaps, each attribute field
// exactly where its flag says.
void CheckFields(const runtime::ListFormat& format) {
  int next = 0;
  const runtime::ListColumn* first_tree = nullptr;
  for (const runtime::ListColumn& column : format.columns) {
    FUZZ_CHECK(column.width >= 0 && column.width <= 65535);
    FUZZ_CHECK(column.indent >= 0 && column.indent <= 65535);
    FUZZ_CHECK(column.field == next++);
    FUZZ_CHECK(column.colour_field == (column.colours ? next : -1));
    if (column.colours) next += 4;
    FUZZ_CHECK(column.icon_field == (column.icon ? next++ : -1));
    FUZZ_CHECK(column.tree_field == (column.tree ? next++ : -1));
    FUZZ_CHECK(column.style_field == (column.style ? next++ : -1));
    FUZZ_CHECK(column.header.find('~') == std::string::npos);
    FUZZ_CHECK(column.tip.find('\'') == std::string::npos);
    FUZZ_CHECK(column.picture.find('@') == std::string::npos);
    if (column.tree && first_tree == nullptr) first_tree = &column;
  }
  FUZZ_CHECK(format.TreeColumn() == first_tree);
  FUZZ_CHECK(format.HasTree() == (first_tree != nullptr));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  runtime::ListFormatError error;
  const auto parsed = runtime::ParseListFormat(text, &error);
  const auto model = fuzz::ParseListFormatModel(text);

  FUZZ_CHECK(parsed.has_value() == model.has_value());
  if (!parsed) {
    FUZZ_CHECK(!error.reason.empty());
    FUZZ_CHECK(error.position <= text.size());
    FUZZ_CHECK(!runtime::ParseListFormat(text).has_value());  // the same without an error to fill
    return 0;
  }
  FUZZ_CHECK(!parsed->columns.empty());
  CheckFields(*parsed);
  FUZZ_CHECK(fuzz::SameColumns(*parsed, *model));

  const auto again = runtime::ParseListFormat(fuzz::RenderListFormat(*parsed));
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(fuzz::SameColumns(*parsed, *again));
  return 0;
}
