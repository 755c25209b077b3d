/*
 * Turns the records of a queue into the row snapshots of a list: text, colours, icon and tree
 * level, as the list's format asks. ListRows::Of keeps the last rows with the records and version
 * behind them, and returns the same shared vector while the version or the record bytes are
 * unchanged. Otherwise Build makes a new vector, taking over what it can from the old rows, so
 * rows already handed out are not altered. RowReader resolves the fields once and then reads
 * record by record; MarkTree runs last, over the finished levels.
 */
#include "runtime/window/ListRows.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "runtime/queue/FieldValue.h"
#include "runtime/queue/RecordLayout.h"
#include "runtime/text/Picture.h"
#include "runtime/text/Text.h"

namespace runtime {
namespace {

// Text is read up to the first character that is no digit, so 12ab gives 12 and abc gives 0. A
// double loses its fraction.
std::int64_t NumberOf(const FieldValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
  if (const auto* real = std::get_if<double>(&value)) return static_cast<std::int64_t>(*real);
  return std::strtoll(std::get<std::string>(value).c_str(), nullptr, 10);
}

// A text field's bytes where they lie, as ReadField would give them: a Text
// field whole, a CText field up to its zero byte.
std::string_view TextBytes(const std::byte* record, const FieldInfo& field) {
  const char* begin = reinterpret_cast<const char*>(record + field.offset);
  if (field.type == FieldType::CText) {
    // The search ends at the field's size, so a full field without a zero byte does not run on
    // into the next one.
    const void* zero = std::memchr(begin, '\0', field.size);
    return std::string_view(begin, zero == nullptr ? field.size : static_cast<const char*>(zero) - begin);
  }
  return std::string_view(begin, field.size);
}

std::string TextOf(const std::byte* record, const FieldInfo& field, const std::optional<Picture>& picture) {
  if (field.type == FieldType::Text || field.type == FieldType::CText) {
    const std::string_view clipped = Clip(TextBytes(record, field));
    return picture ? FormatText(clipped, *picture) : std::string(clipped);
  }
  const FieldValue value = ReadField(record, field);
  if (const auto* real = std::get_if<double>(&value)) {
    // Under a number picture the fraction is cut before formatting, 2.75 to 2; other pictures are
    // ignored for a double.
    return picture && picture->kind == PictureKind::Number ? FormatNumber(static_cast<long long>(*real), *picture)
                                                           : std::to_string(*real);
  }
  // Text types and doubles have returned above; std::get throws if anything but an integer is
  // left.
  const std::int64_t number = std::get<std::int64_t>(value);
  return picture ? FormatNumber(number, *picture) : std::to_string(number);
}

// Copies the bytes because a field may lie at an offset not aligned for T. T also decides the
// sign: bytes FF FF give -1 as int16_t and 65535 as uint16_t.
template <class T>
std::int64_t Load(const std::byte* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return static_cast<std::int64_t>(value);
}

// A field as a LONG: integers straight from their bytes, the rest through
// ReadField and NumberOf.
std::int32_t Long(const std::byte* record, const FieldInfo* field, std::int32_t fallback) {
  if (field == nullptr) return fallback;
  const std::byte* bytes = record + field->offset;
  std::int64_t number = 0;
  switch (field->type) {
    case FieldType::Byte: number = Load<std::uint8_t>(bytes); break;
    case FieldType::Short: number = Load<std::int16_t>(bytes); break;
    case FieldType::UShort: number = Load<std::uint16_t>(bytes); break;
    case FieldType::Long: number = Load<std::int32_t>(bytes); break;
    case FieldType::ULong: number = Load<std::uint32_t>(bytes); break;
    default: number = NumberOf(ReadField(record, *field)); break;
  }
  // Keeps the low 32 bits, so a ULong of 0xFFFFFFFF becomes -1.
  return static_cast<std::int32_t>(number);
}

// What the list's format takes from each record, looked up once per build.
struct RowReader {
  // Holds pointers obtained from both arguments, so the layout and the format must outlive the
  // reader.
  RowReader(const RecordLayout& layout, const ListFormat& format) {
    const auto field = [&layout](int index) {
      return index < 0 ? nullptr : layout.Field(static_cast<std::size_t>(index));
    };
    // Text, colours and icon come from the first column alone; the tree level comes from the
    // column that TreeColumn() gives.
    column = format.columns.empty() ? nullptr : &format.columns.front();
    if (column != nullptr) {
      text = field(column->field);
      if (!column->picture.empty()) picture = ParsePicture(column->picture);
      if (column->colours) {
        // colour_field is the first of four consecutive fields: normal foreground and background,
        // then the selected pair.
        for (int i = 0; i < 4; ++i) colours[i] = field(column->colour_field + i);
      }
      if (column->icon) icon = field(column->icon_field);
    }
    if (const ListColumn* tree_column = format.TreeColumn()) {
      tree = true;
      level = field(tree_column->tree_field);
    }
  }

  // Parts the format does not ask for keep the row's initial values. A part it asks for whose
  // field is missing gets kNoColour, icon 0 or level 1.
  void Read(const std::byte* record, RowSnapshot& row) const {
    if (column == nullptr) return;
    if (text != nullptr) row.text = TextOf(record, *text, picture);
    if (column->colours) {
      row.normal_fg = Long(record, colours[0], kNoColour);
      row.normal_bg = Long(record, colours[1], kNoColour);
      row.selected_fg = Long(record, colours[2], kNoColour);
      row.selected_bg = Long(record, colours[3], kNoColour);
    }
    if (column->icon) row.icon = Long(record, icon, 0);
    if (tree) row.level = Long(record, level, 1);
  }

  const ListColumn* column = nullptr;
  const FieldInfo* text = nullptr;
  std::optional<Picture> picture;
  const FieldInfo* colours[4] = {};
  const FieldInfo* icon = nullptr;
  bool tree = false;
  const FieldInfo* level = nullptr;
};

// Uses a's record size for both, so the sizes must be equal and index must exist in both; Build
// checks this first.
bool SameRecord(const RowFields::Records& a, const RowFields::Records& b, std::size_t index) {
  return std::memcmp(a.Record(index), b.Record(index), a.record_size) == 0;
}

// The rows of `records`, or `count` rows without text of a queue without a
// layout when it is null, taking over what `previous` rows read from `previous_records`
// wherever a record stayed the same.
std::vector<RowSnapshot> Build(std::size_t count, const std::shared_ptr<const RowFields::Records>& records,
                               const ListFormat& format, const RowFields::Records* previous_records,
                               const std::vector<RowSnapshot>* previous) {
  // The copied records set the count, so no index below goes past them.
  if (records != nullptr) count = records->Count();
  std::vector<RowSnapshot> rows(count);
  for (std::size_t i = 0; i < count; ++i) rows[i].record = static_cast<std::int32_t>(i + 1);
  if (records != nullptr) {
    const RowReader reader(*records->layout, format);
    const bool comparable = previous != nullptr && previous_records != nullptr &&
                            previous_records->layout == records->layout &&
                            previous_records->record_size == records->record_size;
    // Records are compared by position. With 7 old and 10 new ones, the first 7 are candidates and
    // the last 3 are read afresh; a record inserted at the top shifts all those after it.
    const std::size_t reusable = comparable ? std::min(previous->size(), previous_records->Count()) : 0;
    for (std::size_t i = 0; i < count; ++i) {
      RowSnapshot& row = rows[i];
      if (i < reusable && SameRecord(*records, *previous_records, i)) {
        // shown and has_children are not taken over: they depend on the neighbouring rows, and
        // MarkTree sets them again.
        const RowSnapshot& before = (*previous)[i];
        row.text = before.text;
        row.level = before.level;
        row.normal_fg = before.normal_fg;
        row.normal_bg = before.normal_bg;
        row.selected_fg = before.selected_fg;
        row.selected_bg = before.selected_bg;
        row.icon = before.icon;
      } else {
        reader.Read(records->Record(i), row);
      }
      // Set for reused rows too, so that they refer to the new records rather than the previous
      // ones.
      row.fields = RowFields(records, i);
    }
  }
  if (format.HasTree()) MarkTree(rows);
  return rows;
}

}  // namespace

std::shared_ptr<const std::vector<RowSnapshot>> ListRows::Of(QueueCopy* copy, const ListFormat& format) {
  if (copy == nullptr) {
    // An empty vector made by an earlier call without a queue is kept, so repeated calls return
    // the same pointer.
    if (rows_ == nullptr || queue_ != nullptr) {
      rows_ = std::make_shared<const std::vector<RowSnapshot>>();
      records_.reset();
      queue_ = nullptr;
    }
    return rows_;
  }
  const QueueBase& queue = *copy->Queue();
  // The rows depend only on the stored records, so an unchanged Version()
  // means the rows drawn last time are still right.
  const bool same_queue = rows_ != nullptr && queue_ == &queue;
  if (same_queue && version_ == queue.Version()) return rows_;
  // Stored even if the bytes turn out equal below, so the next call can stop at the version test.
  version_ = queue.Version();
  std::shared_ptr<const RowFields::Records> records = copy->Records();
  // Records written back as they were (a Put of an unchanged buffer) leave
  // the rows as they are.
  if (same_queue && records != nullptr && records_ != nullptr &&
      (records == records_ || (records->layout == records_->layout && records->record_size == records_->record_size &&
                               records->bytes == records_->bytes))) {
    records_ = std::move(records);
    return rows_;
  }
  rows_ = std::make_shared<const std::vector<RowSnapshot>>(Build(
      queue.Records(), records, format, same_queue ? records_.get() : nullptr, same_queue ? rows_.get() : nullptr));
  // Must follow Build, which compares against the old records through records_.
  records_ = std::move(records);
  queue_ = &queue;
  return rows_;
}

std::vector<RowSnapshot> BuildRows(const QueueBase& queue, const ListFormat& format) {
  QueueCopy copy(queue);
  return Build(queue.Records(), copy.Records(), format, nullptr, nullptr);
}

// The size of a level is its depth and a negative sign means folded. With levels 1, -2, 3, 2 the
// third row is hidden, being deeper than the folded 2, and the fourth ends that branch and shows.
void MarkTree(std::vector<RowSnapshot>& rows) {
  // Depth of the folded entry whose branch is being passed; INT_MAX: none.
  int folded_depth = INT_MAX;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int depth = std::abs(rows[i].level);
    if (depth <= folded_depth) folded_depth = INT_MAX;  // left the folded branch
    rows[i].shown = folded_depth == INT_MAX;
    // Only a shown entry may set the depth. In -1, -2, 2 the hidden -2 would otherwise replace the
    // outer fold and let the last row show.
    if (rows[i].shown && rows[i].level < 0) folded_depth = depth;
    // Looks at the next row whether shown or not, so a folded entry still has children.
    rows[i].has_children = i + 1 < rows.size() && std::abs(rows[i + 1].level) > depth;
  }
}

}  // namespace runtime
