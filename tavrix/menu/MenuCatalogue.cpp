// The catalogue's operations of the tree window: they fill the window's menu
// queue from the fixed catalogue through the access filter, then number and
// colour what was admitted.

#include "runtime/text/Picture.h"
#include "tavrix/menu/Catalogue.h"
#include "tavrix/treewindow/TreeWindow.h"

namespace tavrix {
namespace {
constexpr std::string_view kOrdenPicture = "@n03";
constexpr std::int32_t kDefaultLevel = 2;
}  // namespace

void TreeWindow::BuildMenuTree() {
  // Every tree holds its own menu; room for the whole catalogue at once keeps
  // growth from leaving it with space for twice as many entries.
  state_.QPRCQ.Reserve(AdminCatalogue().size() + HelpCatalogue().size());
  AddAdminEntries();
  AddHelpEntries();
  // Numbers are given after the filtering, so they run without gaps over the
  // entries actually present.
  QPRCQueue& queue = state_.QPRCQ;
  QPRCRecord& entry = state_.QPRC;
  const std::size_t records = queue.Records();
  for (std::size_t position = 1; position <= records; ++position) {
    queue.Get(position);
    entry.ORDEN = runtime::FormatNumber(static_cast<long long>(position), kOrdenPicture);
    if (entry.LEVEL == 0) entry.LEVEL = kDefaultLevel;
    ColourMenuEntry();
    queue.Put();
  }
}

void TreeWindow::AddAdminEntries() {
  for (const CatalogueEntry& entry : AdminCatalogue()) {
    if (entry.kind == EntryKind::Separator) {
      AddSeparatorEntry();
      continue;
    }
    ComposeEntry(entry, state_.QPRC);
    AddMenuEntry();
  }
}

void TreeWindow::AddHelpEntries() {
  for (const CatalogueEntry& entry : HelpCatalogue()) {
    ComposeEntry(entry, state_.QPRC);
    AddMenuEntry();
  }
}

void TreeWindow::AddSeparatorEntry() {
  // Module and level stay those the buffer holds from the entry before.
  ComposeEntry(SeparatorEntry(), state_.QPRC);
  state_.QPRCQ.Add();
}

void TreeWindow::ColourMenuEntry() {
  QPRCRecord& entry = state_.QPRC;
  entry.NORMALFG = kEntryNormalFg;
  entry.NORMALBG = kEntryNormalBg;
  entry.SELECTEDFG = kEntrySelectedFg;
  entry.SELECTEDBG = kEntrySelectedBg;
}

}  // namespace tavrix
