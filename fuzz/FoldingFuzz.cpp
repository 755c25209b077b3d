// CollapseAll and ExpandAll (and the expanding pass alone) on a real tree
// window of the fuzzer's thread, over random level sequences and random
// branches folded by the person in between. After every step: no depth has
// changed, nor any other field or the order; CollapseAll leaves an entry
// folded exactly when the next entry is deeper, so the last entry never;
// ExpandAll leaves none folded; both are idempotent, start again from the
// first entry and redraw the tree from the queue.

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/AnsweringDisplay.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/TreeBench.h"
#include "runtime/display/Display.h"
#include "runtime/display/Snapshot.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "tavrix/treewindow/Controls.h"

namespace {

using fuzz::HandledEvent;
using Levels = std::vector<std::int32_t>;

constexpr std::size_t kMostEntries = 40;
constexpr int kMostSteps = 12;

std::int32_t Depth(std::int32_t level) { return level < 0 ? -level : level; }

// A level: mostly the shallow depths of a real tree with either sign, now and
// then any LONG. The most negative LONG has no depth that a LONG can hold and
// is left out.
std::int32_t DrawLevel(FuzzedDataProvider& data) {
  switch (data.ConsumeIntegralInRange(0, 7)) {
    case 6: {
      const auto level = data.ConsumeIntegral<std::int32_t>();
      return level == INT32_MIN ? INT32_MIN + 1 : level;
    }
    case 7: return (data.ConsumeBool() ? -1 : 1) * (INT32_MAX - data.ConsumeIntegralInRange<std::int32_t>(0, 2));
    default: return data.ConsumeIntegralInRange<std::int32_t>(-3, 3);
  }
}

Levels Collapsed(const Levels& levels) {
  Levels collapsed;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::int32_t depth = Depth(levels[i]);
    const std::int32_t next = i + 1 < levels.size() ? Depth(levels[i + 1]) : 0;
    collapsed.push_back(next > depth ? -depth : depth);
  }
  return collapsed;
}

Levels Expanded(const Levels& levels) {
  Levels expanded;
  for (const std::int32_t level : levels) expanded.push_back(Depth(level));
  return expanded;
}

tavrix::QPRCRecord Record(fuzz::TreeBench& bench, std::size_t position) {
  tavrix::QPRCRecord record;
  std::memcpy(&record, bench.state.QPRCQ.RecordBytes(position), sizeof record);
  return record;
}

bool SameBytes(const tavrix::QPRCRecord& a, const tavrix::QPRCRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The queue holds `levels`, and every record is the one filled in but for
// its level.
void CheckQueue(fuzz::TreeBench& bench, const std::vector<tavrix::QPRCRecord>& filled, const Levels& levels) {
  FUZZ_CHECK(bench.state.QPRCQ.Records() == filled.size());
  for (std::size_t i = 0; i < filled.size(); ++i) {
    tavrix::QPRCRecord record = Record(bench, i + 1);
    FUZZ_CHECK(record.LEVEL == levels[i]);
    FUZZ_CHECK(Depth(record.LEVEL) == Depth(filled[i].LEVEL));
    record.LEVEL = filled[i].LEVEL;
    FUZZ_CHECK(SameBytes(record, filled[i]));
  }
}

// The tree list as a display gets it: a row for each entry with its level, a
// branch under a folded entry hidden.
void CheckRows(fuzz::TreeBench& bench, const Levels& levels) {
  const auto snapshot = bench.window.Snapshot();
  const runtime::ControlSnapshot* list = snapshot->Find(tavrix::LIST1);
  FUZZ_CHECK(list != nullptr && list->rows != nullptr);
  const std::vector<runtime::RowSnapshot>& rows = *list->rows;
  FUZZ_CHECK(rows.size() == levels.size());
  bool inside_folded = false;
  std::int32_t folded_depth = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::int32_t depth = Depth(levels[i]);
    if (inside_folded && depth <= folded_depth) inside_folded = false;
    FUZZ_CHECK(rows[i].record == static_cast<std::int32_t>(i + 1));
    FUZZ_CHECK(rows[i].level == levels[i]);
    FUZZ_CHECK(rows[i].shown == !inside_folded);
    FUZZ_CHECK(rows[i].has_children == (i + 1 < rows.size() && Depth(levels[i + 1]) > depth));
    if (!inside_folded && levels[i] < 0) {
      inside_folded = true;
      folded_depth = depth;
    }
  }
}

// After CollapseAll or ExpandAll: the first entry is the current one, or, in
// an empty queue, the buffer is as it was.
void CheckRestart(fuzz::TreeBench& bench, const tavrix::QPRCRecord& buffer_before) {
  FUZZ_CHECK(bench.state.SelectedRow == 1);
  if (bench.state.QPRCQ.Records() == 0) {
    FUZZ_CHECK(SameBytes(bench.state.QPRC, buffer_before));
    return;
  }
  FUZZ_CHECK(bench.state.QPRCQ.Pointer() == 1);
  FUZZ_CHECK(SameBytes(bench.state.QPRC, Record(bench, 1)));
}

// A button of the tree pressed: its accepted event, handled as the window
// handles it, and nothing queued after it.
void Press(fuzz::TreeBench& bench, int button) {
  runtime::Post(runtime::event::kAccepted, button, runtime::ThisThread());
  FUZZ_CHECK(bench.HandleNext() == (HandledEvent{runtime::event::kAccepted, button}));
  FUZZ_CHECK(!bench.HandleNext().has_value());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  runtime::AdoptMainThread();
  fuzz::AnsweringDisplay::Installed();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  fuzz::TreeBench bench;

  Levels levels(data.ConsumeIntegralInRange<std::size_t>(0, kMostEntries));
  for (std::int32_t& level : levels) level = DrawLevel(data);
  std::vector<std::string> captions;
  for (std::size_t i = 0; i < levels.size(); ++i) captions.push_back("Entrada " + std::to_string(i + 1));
  bench.Fill({captions.begin(), captions.end()}, levels);
  std::vector<tavrix::QPRCRecord> filled;
  for (std::size_t i = 0; i < levels.size(); ++i) filled.push_back(Record(bench, i + 1));
  CheckQueue(bench, filled, levels);

  for (int step = 0; step < kMostSteps && data.remaining_bytes() > 0; ++step) {
    const tavrix::QPRCRecord buffer_before = bench.state.QPRC;
    bench.state.SelectedRow = data.ConsumeIntegral<std::int32_t>();
    switch (data.ConsumeIntegralInRange(0, 4)) {
      case 0:  // "Contraer Todo"
        Press(bench, tavrix::BUTTON8);
        levels = Collapsed(levels);
        FUZZ_CHECK(levels.empty() || levels.back() >= 0);
        // The button first brings the variables from the screen, so only a
        // queue with a first entry says what the buffer must hold.
        if (!levels.empty()) CheckRestart(bench, buffer_before);
        FUZZ_CHECK(bench.state.SelectedRow == 1);
        break;
      case 1:  // "&Expandir Todo"
        Press(bench, tavrix::BUTTON7);
        levels = Expanded(levels);
        if (!levels.empty()) CheckRestart(bench, buffer_before);
        FUZZ_CHECK(bench.state.SelectedRow == 1);
        break;
      case 2: {  // CollapseAll or ExpandAll as the module calls them, twice
        const bool collapse = data.ConsumeBool();
        for (int twice = 0; twice < 2; ++twice) {
          const tavrix::QPRCRecord buffer = bench.state.QPRC;
          if (collapse) {
            bench.manager.CollapseAll();
          } else {
            bench.manager.ExpandAll();
          }
          CheckRestart(bench, twice == 0 ? buffer_before : buffer);
          CheckQueue(bench, filled, collapse ? Collapsed(levels) : Expanded(levels));
        }
        levels = collapse ? Collapsed(levels) : Expanded(levels);
        break;
      }
      case 3: {  // the expanding pass alone leaves the selected row
        const std::int32_t selected = bench.state.SelectedRow;
        bench.manager.ExpandEntries();
        levels = Expanded(levels);
        FUZZ_CHECK(bench.state.SelectedRow == selected);
        break;
      }
      default: {  // the person folds or unfolds one branch
        if (levels.empty()) break;
        const auto row = data.ConsumeIntegralInRange<std::int32_t>(1, static_cast<std::int32_t>(levels.size()));
        runtime::Input input;
        input.kind = runtime::InputKind::Fold;
        input.control = tavrix::LIST1;
        input.row = row;
        input.folded = data.ConsumeBool();
        FUZZ_CHECK(runtime::PostInput(bench.window.Id(), input));
        FUZZ_CHECK(!bench.HandleNext().has_value());
        std::int32_t& level = levels[static_cast<std::size_t>(row) - 1];
        level = input.folded ? -Depth(level) : Depth(level);
        break;
      }
    }
    CheckQueue(bench, filled, levels);
  }
  // The rows are made from the queue whenever a display asks; once is enough.
  CheckRows(bench, levels);
  return 0;
}
