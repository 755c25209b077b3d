// FindNextEntry on a real tree window of the fuzzer's thread, against the
// plain model of the search (SearchModel.h), over random queues, search
// texts, comparisons, selections and the suite's setting of the accents. Each step is driven as the window gets
// it: the accepted event of ?LOC:FIND, the person's highlight of a row, a
// selection made without an event. After every event the selected row, the
// question box, the events the search posts and the search text must be what
// the model says; the queue itself never changes.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "fuzz/AnsweringDisplay.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/SearchModel.h"
#include "fuzz/TreeBench.h"
#include "fuzz/TreeInputs.h"
#include "runtime/display/Display.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/treewindow/Controls.h"

namespace {

using fuzz::HandledEvent;
using runtime::Button;

constexpr std::size_t kMostEntries = 24;
constexpr int kMostSteps = 8;
constexpr std::size_t kMostAnswers = 4;

const HandledEvent kFindAccepted{runtime::event::kAccepted, tavrix::LOC_FIND};
const HandledEvent kTreeSelection{runtime::event::kNewSelection, tavrix::LIST1};

std::string Clipped(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// What the search works on, as the model sees it.
struct Model {
  std::vector<std::string> captions;  // as the queue holds them, at most 100 bytes
  std::string find;                   // ?LOC:FIND as its variable holds it, at most 255 bytes
  std::uint8_t exact = 0;
  std::int32_t selected = 0;
  fuzz::AccentsModel accents = fuzz::AccentsModel::Keep;  // GLO:ACENTOS
};

std::string Stored(std::string_view text, std::size_t room) { return Clipped(text.substr(0, room)); }

void CheckUnchanged(fuzz::TreeBench& bench, const Model& model) {
  FUZZ_CHECK(bench.state.QPRCQ.Records() == model.captions.size());
  for (std::size_t row = 1; row <= model.captions.size(); ++row) {
    tavrix::QPRCRecord record;
    std::memcpy(&record, bench.state.QPRCQ.RecordBytes(row), sizeof record);
    FUZZ_CHECK(Clipped(record.TEXTO.View()) == model.captions[row - 1]);
    FUZZ_CHECK(record.ICONO == static_cast<std::int32_t>(row - 1));
  }
  FUZZ_CHECK(bench.state.LOC.EXACT == model.exact);
  FUZZ_CHECK(Clipped(bench.state.LOC.FIND.View()) == model.find);
  FUZZ_CHECK(bench.window.Choice(tavrix::LIST1) == model.selected);
}

void CheckQuestion(const fuzz::TreeBench& bench, const Model& model, const runtime::MessageRequest& box) {
  FUZZ_CHECK(box.text == "'" + model.find + "' not found.\r\n\r\nContinue search from beginning?");
  FUZZ_CHECK(box.title == "Search results");
  FUZZ_CHECK(box.icon == runtime::MessageIcon::Exclamation);
  FUZZ_CHECK(box.buttons == (Button::Yes | Button::No));
  FUZZ_CHECK(box.default_button == Button::None);
  FUZZ_CHECK(box.window == bench.window.Id());
}

// ?LOC:FIND accepted: the search, the question and its answers, the search
// again from row 1 after each Yes, and the new selection after a hit.
void Search(fuzz::TreeBench& bench, Model& model, std::deque<Button> answers) {
  fuzz::AnsweringDisplay& display = fuzz::AnsweringDisplay::Installed();
  display.SetAnswers(answers);
  runtime::Post(kFindAccepted.event, kFindAccepted.control, runtime::ThisThread());
  bool from_first_row = false;
  for (;;) {
    FUZZ_CHECK(bench.HandleNext() == kFindAccepted);
    const std::size_t start = from_first_row ? 1 : static_cast<std::size_t>(model.selected) + 1;
    const auto hit = fuzz::FindFromModel(model.captions, model.find, model.exact != 0, start, model.accents);
    const std::vector<runtime::MessageRequest> boxes = display.TakeMessages();
    if (hit) {
      FUZZ_CHECK(boxes.empty());
      model.selected = static_cast<std::int32_t>(*hit);
      CheckUnchanged(bench, model);
      // The posted new selection shows the whole caption found.
      FUZZ_CHECK(bench.HandleNext() == kTreeSelection);
      model.find = model.captions[*hit - 1];
      FUZZ_CHECK(bench.state.SelectedRow == model.selected);
      CheckUnchanged(bench, model);
      FUZZ_CHECK(!bench.HandleNext().has_value());
      return;
    }
    FUZZ_CHECK(boxes.size() == 1);
    CheckQuestion(bench, model, boxes[0]);
    const Button answer = answers.empty() ? Button::No : answers.front();
    if (!answers.empty()) answers.pop_front();
    if (answer != Button::Yes) {
      CheckUnchanged(bench, model);
      FUZZ_CHECK(!bench.HandleNext().has_value());
      return;
    }
    model.selected = 1;
    CheckUnchanged(bench, model);
    from_first_row = true;
  }
}

std::deque<Button> DrawAnswers(FuzzedDataProvider& data) {
  std::deque<Button> answers(data.ConsumeIntegralInRange<std::size_t>(0, kMostAnswers));
  for (Button& answer : answers) answer = data.ConsumeBool() ? Button::Yes : Button::No;
  return answers;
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
  Model model;
  rq40::GLO.ACENTOS = 0;

  std::vector<std::string> captions(data.ConsumeIntegralInRange<std::size_t>(0, kMostEntries));
  for (std::string& caption : captions) caption = fuzz::DrawCaption(data);
  bench.Fill({captions.begin(), captions.end()}, std::vector<std::int32_t>(captions.size(), 1));
  for (const std::string& caption : captions) model.captions.push_back(Stored(caption, 100));
  model.selected = data.ConsumeIntegralInRange<std::int32_t>(0, static_cast<std::int32_t>(captions.size()) + 2);
  bench.window.Select(tavrix::LIST1, model.selected);
  CheckUnchanged(bench, model);

  for (int step = 0; step < kMostSteps && data.remaining_bytes() > 0; ++step) {
    switch (data.ConsumeIntegralInRange(0, 4)) {
      case 4: {  // the suite's setting of the accents changed (no tree sees it but through its search)
        const bool ignore = data.ConsumeBool();
        rq40::GLO.ACENTOS = ignore ? 1 : 0;
        model.accents = ignore ? fuzz::AccentsModel::Ignore : fuzz::AccentsModel::Keep;
        break;
      }
      case 0: {  // a new search text typed, the comparison chosen
        const std::string text = fuzz::DrawSearchText(data, model.captions);
        bench.state.LOC.FIND = text;
        bench.state.LOC.EXACT = data.ConsumeIntegralInRange<std::uint8_t>(0, 2);
        model.find = Stored(text, 255);
        model.exact = bench.state.LOC.EXACT;
        Search(bench, model, DrawAnswers(data));
        break;
      }
      case 1:  // the same text accepted again
        Search(bench, model, DrawAnswers(data));
        break;
      case 2: {  // the person highlights a row
        if (model.captions.empty()) break;
        const auto row = data.ConsumeIntegralInRange<std::int32_t>(1, static_cast<std::int32_t>(model.captions.size()));
        runtime::Input input;
        input.kind = runtime::InputKind::Highlight;
        input.control = tavrix::LIST1;
        input.row = row;
        FUZZ_CHECK(runtime::PostInput(bench.window.Id(), input));
        FUZZ_CHECK(bench.HandleNext() == kTreeSelection);
        model.selected = row;
        model.find = model.captions[static_cast<std::size_t>(row) - 1];
        CheckUnchanged(bench, model);
        FUZZ_CHECK(!bench.HandleNext().has_value());
        break;
      }
      default: {  // a row selected without an event
        model.selected =
            data.ConsumeIntegralInRange<std::int32_t>(0, static_cast<std::int32_t>(model.captions.size()) + 2);
        bench.window.Select(tavrix::LIST1, model.selected);
        CheckUnchanged(bench, model);
        break;
      }
    }
  }
  return 0;
}
