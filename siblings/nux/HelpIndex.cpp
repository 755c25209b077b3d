#include "siblings/nux/HelpIndex.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/text/Picture.h"
#include "runtime/text/Text.h"
#include "siblings/nux/HelpMenuRecord.h"

namespace nux {
namespace {

constexpr std::size_t kIndentPerLevel = 2;

// The tree's separator is a line of underscores: nothing to look up help for.
bool IsSeparator(std::string_view text) {
  return !text.empty() && text.find_first_not_of('_') == std::string_view::npos;
}

}  // namespace

std::string BuildHelpIndex(std::string_view title, const runtime::QueueBase& menu) {
  std::string index(runtime::Clip(title));
  index += '\n';
  if (menu.RecordSize() != sizeof(HelpMenuRecord)) return index;
  for (std::size_t position = 1; position <= menu.Records(); ++position) {
    HelpMenuRecord entry;
    std::memcpy(&entry, menu.RecordBytes(position), sizeof entry);
    const std::string_view text = entry.TEXTO.Clipped();
    if (IsSeparator(text)) continue;
    const std::string_view orden = entry.ORDEN.Clipped();
    index += orden.empty() ? runtime::FormatNumber(static_cast<long long>(position), "@n03") : std::string(orden);
    // 0 is no valid level; such an entry counts as a top entry.
    const long depth = std::max(1L, std::labs(static_cast<long>(entry.LEVEL)));
    index.append(1 + kIndentPerLevel * static_cast<std::size_t>(depth - 1), ' ');
    index += text;
    index += '\n';
  }
  return index;
}

}  // namespace nux
