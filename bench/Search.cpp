// FindNextEntry over the 17 entries of the tree and over a queue of 100,000,
// next to a plain loop of memcmp over the same captions in the same queue,
// with the accents kept (the default) and ignored (GLO:ACENTOS 1).
// Each search starts at the first row and finds the last entry, so it looks
// at every caption; the figures are entries looked at per second. Beside
// them, a search of the last entry alone: the fixed cost of a hit (the
// selection, the list's attributes, the post, the record read into the
// buffer), which a search over few entries spreads over each of them. The tree
// window is built on the benchmark's thread without its event loop, as the
// module's own unit tests build it.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "TreeSetting.h"
#include "classlib/ToolbarClass.h"
#include "runtime/text/CaselessPattern.h"
#include "runtime/text/Text.h"
#include "runtime/thread/Message.h"
#include "runtime/window/Window.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/treewindow/Controls.h"
#include "tavrix/treewindow/TreeState.h"
#include "tavrix/treewindow/TreeWindow.h"
#include "tavrix/treewindow/TreeWindowDescription.h"

namespace bench {
namespace {

struct TreeParts {
  tavrix::TreeState state;
  runtime::Window window{tavrix::TreeWindowDescription(), tavrix::TreeWindowBindings(state)};
  classlib::ToolbarClass toolbar;
  tavrix::TreeWindow manager{state, window, toolbar};

  // `entries` 0: the tree as BuildMenuTree makes it; else that many
  // entries with captions of their own.
  explicit TreeParts(std::size_t entries) {
    if (entries == 0) {
      GrantEverything();
      manager.BuildMenuTree();
      return;
    }
    for (std::size_t number = 1; number <= entries; ++number) {
      state.QPRC = tavrix::QPRCRecord{};
      state.QPRC.TEXTO = "Entrada de menu " + std::to_string(number);
      state.QPRC.LEVEL = 2;
      state.QPRCQ.Add();
    }
  }
  std::size_t Records() const { return state.QPRCQ.Records(); }
  const std::byte* Caption(std::size_t position) const {
    return state.QPRCQ.RecordBytes(position) + offsetof(tavrix::QPRCRecord, TEXTO);
  }
};

enum class Match { Exact, Part };

enum class Walk { AllEntries, LastEntryAlone };

void FindNextEntry(benchmark::State& state, std::size_t entries, Match match, Walk walk = Walk::AllEntries,
                   runtime::Accents accents = runtime::Accents::Keep) {
  TreeParts tree(entries);
  rq40::GLO.ACENTOS = accents == runtime::Accents::Ignore ? 1 : 0;
  const std::size_t records = tree.Records();
  tree.state.LOC.FIND = std::string(runtime::Clip(
      std::string_view(reinterpret_cast<const char*>(tree.Caption(records)), sizeof(tavrix::QPRCRecord::TEXTO))));
  tree.state.LOC.EXACT = match == Match::Exact ? 1 : 0;
  // The search begins after the selected row.
  const std::size_t selected = walk == Walk::AllEntries ? 0 : records - 1;
  // Other benchmarks' threads tell this thread things too (a tree that
  // starts notifies the main thread); what they left is theirs, not the
  // search's.
  while (runtime::TryMessage().has_value()) {
  }
  bool one_post_each = true;
  for (auto _ : state) {
    tree.window.Select(tavrix::LIST1, static_cast<std::int32_t>(selected));
    tree.manager.FindNextEntry();
    // The hit posts one new selection to this thread: taken, not handled.
    one_post_each &= runtime::TryMessage().has_value();
  }
  if (tree.window.Choice(tavrix::LIST1) != static_cast<std::int32_t>(records)) {
    state.SkipWithError("the search did not find the last entry");
  } else if (!one_post_each || runtime::TryMessage().has_value()) {
    state.SkipWithError("the search did not post exactly one new selection");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records - selected));
  rq40::GLO.ACENTOS = 0;
}

void MemcmpLoop(benchmark::State& state, std::size_t entries) {
  TreeParts tree(entries);
  const std::size_t records = tree.Records();
  constexpr std::size_t kCaption = sizeof(tavrix::QPRCRecord::TEXTO);
  char find[kCaption];
  std::memcpy(find, tree.Caption(records), kCaption);
  for (auto _ : state) {
    std::size_t found = 0;
    for (std::size_t position = 1; position <= records; ++position) {
      if (std::memcmp(tree.Caption(position), find, kCaption) == 0) {
        found = position;
        break;
      }
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records));
}

[[maybe_unused]] const bool registered = [] {
  for (auto [name, entries] : {std::pair{"17", std::size_t{0}}, std::pair{"100k", std::size_t{100000}}}) {
    const std::string prefix = std::string("search/") + name + "/";
    benchmark::RegisterBenchmark((prefix + "ours_exact").c_str(),
                                 [entries = entries](benchmark::State& s) { FindNextEntry(s, entries, Match::Exact); });
    benchmark::RegisterBenchmark((prefix + "ours_part").c_str(),
                                 [entries = entries](benchmark::State& s) { FindNextEntry(s, entries, Match::Part); });
    benchmark::RegisterBenchmark((prefix + "ours_exact_ignore").c_str(), [entries = entries](benchmark::State& s) {
      FindNextEntry(s, entries, Match::Exact, Walk::AllEntries, runtime::Accents::Ignore);
    });
    benchmark::RegisterBenchmark((prefix + "ours_part_ignore").c_str(), [entries = entries](benchmark::State& s) {
      FindNextEntry(s, entries, Match::Part, Walk::AllEntries, runtime::Accents::Ignore);
    });
    benchmark::RegisterBenchmark((prefix + "memcmp").c_str(),
                                 [entries = entries](benchmark::State& s) { MemcmpLoop(s, entries); });
  }
  // What a search costs beside its walk: it looks at the last entry alone,
  // finds it, and does what every hit does.
  benchmark::RegisterBenchmark("search/hit_alone",
                               [](benchmark::State& s) { FindNextEntry(s, 0, Match::Exact, Walk::LastEntryAlone); });
  return true;
}();

}  // namespace
}  // namespace bench
