/*
 * Builds the record layout and the window description once per process, and holds the variables
 * that a test binds to that window. The Control numbers join the two halves: TestDescription()
 * gives each control its number, and TestVariables::Bindings() pairs the same numbers with
 * variables. Both lists are bound to one queue, so a row put in through Add() belongs to the tree
 * and the flat list alike.
 */
#pragma once
// Test help: a small window shaped like the suite's tree window (a tree list
// and a flat list of one queue, a search entry, a check box on a tab, buttons)
// and the variables it is bound to.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/description/WindowDescription.h"
#include "runtime/queue/Queue.h"
#include "runtime/text/String.h"
#include "runtime/window/Binding.h"

namespace runtime::testing_support {

struct Entry {
  String<100> text;
  std::int32_t normal_fg = 0;
  std::int32_t normal_bg = 0;
  std::int32_t selected_fg = 0;
  std::int32_t selected_bg = 0;
  std::int32_t icon = 0;
  std::int32_t level = 0;
};

// Built on the first call and kept in a static, so the pointer that TestVariables::queue takes
// from it does not dangle when a test's variables go.
inline const RecordLayout& EntryLayout() {
  static const RecordLayout layout = RecordLayout::Of<Entry>({
      Field("TEXT", &Entry::text),
      Field("NORMALFG", &Entry::normal_fg),
      Field("NORMALBG", &Entry::normal_bg),
      Field("SELECTEDFG", &Entry::selected_fg),
      Field("SELECTEDBG", &Entry::selected_bg),
      Field("ICON", &Entry::icon),
      Field("LEVEL", &Entry::level),
  });
  return layout;
}

enum Control {
  kButton = 1,
  kTree = 2,
  kSheet = 3,
  kTab = 4,
  kExact = 5,
  kFind = 6,
  kFlat = 7,
  kExpand = 8,
  kNumber = 9,
  kLabel = 10,
};

inline const WindowDescription& TestDescription() {
  static const WindowDescription description = [] {
    WindowDescription d;
    d.name = "TEST$WINDOW";
    d.window_name = "W1";
    d.width = 224;
    d.height = 372;
    // The reference points into d.controls, and the next push_back may move the elements. Each
    // result is therefore used up before add() is called again, as with exact below. Parent 0 is
    // no control's number, since those start at 1.
    auto add = [&d](int number, std::string name, ControlKind kind, Place place,
                    int parent = 0) -> ControlDescription& {
      ControlDescription control;
      control.number = number;
      control.name = std::move(name);
      control.kind = kind;
      control.place = place;
      control.parent = parent;
      d.controls.push_back(std::move(control));
      return d.controls.back();
    };
    add(kButton, "?BUTTON1", ControlKind::Button, {3, 54, 216, 14}).text = "Definidos por Usuario";
    add(kTree, "?LIST1", ControlKind::List, {4, 68, 215, 300}).format = "88L(2)*ITQ'Nombre del Procedimiento'";
    add(kSheet, "?SHEET1", ControlKind::Sheet, {4, 4, 215, 48});
    add(kTab, "?TAB1", ControlKind::Tab, Place{}, kSheet);
    ControlDescription& exact =
        add(kExact, "?LOC:EXACT", ControlKind::Check, {199, 19, std::nullopt, std::nullopt}, kTab);
    exact.true_value = "1";
    exact.false_value = "0";
    add(kFind, "?LOC:FIND", ControlKind::Entry, {7, 19, 14, 10}, kTab).picture = "s255";
    add(kFlat, "?LIST2", ControlKind::DropList, {24, 19, 173, 10}, kTab).format = "400L(2)|M@s100@";
    add(kExpand, "?BUTTON7", ControlKind::Button, {98, 33, 62, 15}, kTab).text = "&Expandir Todo";
    add(kNumber, "?NUMBER", ControlKind::Entry, {10, 10, 20, 10}).picture = "@n3";
    add(kLabel, "?PROMPT", ControlKind::Prompt, {10, 30, std::nullopt, std::nullopt});
    return d;
  }();
  return description;
}

// The variables of the test window. Touched only on the window's thread once
// the window is open.
struct TestVariables {
  Queue<Entry> queue{&EntryLayout()};
  String<255> find;
  std::uint8_t exact = 0;
  std::int32_t number = 0;

  // Controls without a variable, such as the buttons, the sheet and the tab, have no entry here.
  std::vector<std::pair<int, Binding>> Bindings() {
    return {{kTree, Binding::Of(queue)},
            {kFlat, Binding::Of(queue)},
            {kExact, Binding::Of(exact)},
            {kFind, Binding::Of(find)},
            {kNumber, Binding::Of(number)}};
  }

  // Sets only the text and the level; the colours and the icon go in with whatever the buffer
  // holds at that moment.
  void Add(std::string_view text, std::int32_t level) {
    queue.Buffer().text = text;
    queue.Buffer().level = level;
    queue.Add();
  }
};

}  // namespace runtime::testing_support
