#include "runtime/window/ListRows.h"

#include <climits>
#include <cstdlib>

#include "runtime/queue/FieldValue.h"
#include "runtime/queue/RecordLayout.h"
#include "runtime/text/Picture.h"
#include "runtime/text/Text.h"

namespace runtime {
namespace {

std::int64_t NumberOf(const FieldValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
  if (const auto* real = std::get_if<double>(&value)) return static_cast<std::int64_t>(*real);
  return std::strtoll(std::get<std::string>(value).c_str(), nullptr, 10);
}

std::string TextOf(const FieldValue& value, const std::optional<Picture>& picture) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    std::string clipped(Clip(*text));
    return picture ? FormatText(clipped, *picture) : clipped;
  }
  if (const auto* real = std::get_if<double>(&value)) {
    return picture && picture->kind == PictureKind::Number
               ? FormatNumber(static_cast<long long>(*real), *picture)
               : std::to_string(*real);
  }
  const std::int64_t number = std::get<std::int64_t>(value);
  return picture ? FormatNumber(number, *picture) : std::to_string(number);
}

std::int32_t Long(const std::byte* record, const RecordLayout& layout, int index, std::int32_t fallback) {
  if (index < 0) return fallback;
  const FieldInfo* field = layout.Field(static_cast<std::size_t>(index));
  if (field == nullptr) return fallback;
  return static_cast<std::int32_t>(NumberOf(ReadField(record, *field)));
}

}  // namespace

std::vector<RowSnapshot> BuildRows(const QueueBase& queue, const ListFormat& format) {
  std::vector<RowSnapshot> rows;
  const std::size_t count = queue.Records();
  rows.reserve(count);
  const RecordLayout* layout = queue.Layout();
  const ListColumn* column = format.columns.empty() ? nullptr : &format.columns.front();
  const bool tree = format.HasTree();
  const std::optional<Picture> picture =
      column == nullptr || column->picture.empty() ? std::nullopt : ParsePicture(column->picture);
  for (std::size_t position = 1; position <= count; ++position) {
    RowSnapshot row;
    row.record = static_cast<std::int32_t>(position);
    const std::byte* record = queue.RecordBytes(position);
    if (layout != nullptr && record != nullptr) {
      for (const FieldInfo& field : layout->Fields()) {
        row.fields.emplace_back(field.name, ReadField(record, field));
      }
      if (column != nullptr) {
        if (const FieldInfo* field = layout->Field(static_cast<std::size_t>(column->field))) {
          row.text = TextOf(ReadField(record, *field), picture);
        }
        if (column->colours) {
          row.normal_fg = Long(record, *layout, column->colour_field, kNoColour);
          row.normal_bg = Long(record, *layout, column->colour_field + 1, kNoColour);
          row.selected_fg = Long(record, *layout, column->colour_field + 2, kNoColour);
          row.selected_bg = Long(record, *layout, column->colour_field + 3, kNoColour);
        }
        if (column->icon) row.icon = Long(record, *layout, column->icon_field, 0);
      }
      if (const ListColumn* tree_column = format.TreeColumn()) {
        row.level = Long(record, *layout, tree_column->tree_field, 1);
      }
    }
    rows.push_back(std::move(row));
  }
  if (tree) MarkTree(rows);
  return rows;
}

void MarkTree(std::vector<RowSnapshot>& rows) {
  // Depth of the folded entry whose branch is being passed; INT_MAX: none.
  int folded_depth = INT_MAX;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int depth = std::abs(rows[i].level);
    if (depth <= folded_depth) folded_depth = INT_MAX;  // left the folded branch
    rows[i].shown = folded_depth == INT_MAX;
    if (rows[i].shown && rows[i].level < 0) folded_depth = depth;
    rows[i].has_children = i + 1 < rows.size() && std::abs(rows[i + 1].level) > depth;
  }
}

}  // namespace runtime
