/*
 * Supplies a ready-made window for display tests in two halves: a constant description of its
 * controls and the variables shown in them. TreeLikeDescription() builds the layout once and hands
 * out the same object on each call, while TreeLikeVariables owns the queue, the search text and
 * the check flag. The Control numbers join the halves: the description files each control under
 * one, and Bindings() pairs the variables with the same numbers.
 */
#pragma once
// Test help: a window laid out like the suite's tree window (the same ten
// controls, places, fonts, colours, pictures, formats, icons and cursor) over
// a small queue of entries, for testing the display without the module.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/TestWindow.h"  // Entry and its layout
#include "runtime/queue/Queue.h"
#include "runtime/window/Binding.h"
#include "runtime/window/WindowDescription.h"

namespace qttest {

using runtime::testing_support::Entry;
using runtime::testing_support::EntryLayout;

// Used as control numbers, as parent numbers and as the keys of Bindings(). Zero stays free
// because a parent of 0 marks a control that lies in no other control.
enum Control {
  kButton1 = 1,
  kList1 = 2,
  kSheet1 = 3,
  kTab1 = 4,
  kExact = 5,
  kFind = 6,
  kList2 = 7,
  kExpand = 8,
  kCollapse = 9,
  kHide = 10,
};

inline const runtime::WindowDescription& TreeLikeDescription() {
  // The lambda runs on the first call only; C++ guards the initialisation of a local static, so a
  // call from a second thread waits for it to finish.
  static const runtime::WindowDescription description = [] {
    using runtime::ControlKind;
    runtime::WindowDescription d;
    d.name = "TEST$TREE";
    d.window_name = "P1$WINDOW";
    d.title = "Administracion";
    d.width = 224;
    d.height = 372;
    d.font = {"MS Sans Serif", 8, 400};
    d.background = 0x00E3DEC8;
    d.icon = "tavrix.ico";
    // The returned reference leads into d.controls and counts as good only until the next add,
    // whose push_back may move the elements. Each control is therefore finished before the next
    // one is added.
    auto add = [&d](int number, const char* name, ControlKind kind, runtime::Place place,
                    int parent = 0) -> runtime::ControlDescription& {
      runtime::ControlDescription control;
      control.number = number;
      control.name = name;
      control.kind = kind;
      control.place = place;
      control.parent = parent;
      d.controls.push_back(std::move(control));
      return d.controls.back();
    };
    add(kButton1, "?BUTTON1", ControlKind::Button, {3, 54, 216, 14}).text = "Definidos por Usuario";
    auto& tree = add(kList1, "?LIST1", ControlKind::List, {4, 68, 215, 300});
    tree.format = "88L(2)*ITQ'Nombre del Procedimiento'";
    tree.font = runtime::Font{"Arial", 8, 700};
    tree.background = 0x00FFFFFF;
    tree.cursor = "mano.cur";
    add(kSheet1, "?SHEET1", ControlKind::Sheet, {4, 4, 215, 48});
    // The tab has the sheet as its parent and the controls below name the tab as theirs, so each
    // parent is added before its children.
    add(kTab1, "?TAB1", ControlKind::Tab, runtime::Place{}, kSheet1);
    // Only the position is fixed here; width and height are left without a value.
    auto& exact = add(kExact, "?LOC:EXACT", ControlKind::Check, {199, 19, std::nullopt, std::nullopt}, kTab1);
    exact.tip = "Exactamente";
    exact.message = "Buscar Exactamente";
    exact.true_value = "1";
    exact.false_value = "0";
    auto& find = add(kFind, "?LOC:FIND", ControlKind::Entry, {7, 19, 14, 10}, kTab1);
    find.picture = "s255";
    find.background = 0x00FFFFFF;
    find.tip = "Buscar";
    find.message = "Buscar";
    auto& flat = add(kList2, "?LIST2", ControlKind::DropList, {24, 19, 173, 10}, kTab1);
    flat.format = "400L(2)|M@s100@";
    flat.background = 0x00FFFFFF;
    flat.drop_rows = 35;
    auto& expand = add(kExpand, "?BUTTON7", ControlKind::Button, {98, 33, 62, 15}, kTab1);
    expand.text = "&Expandir Todo";
    expand.icon = "expandir.ico";
    auto& collapse = add(kCollapse, "?BUTTON8", ControlKind::Button, {25, 33, 62, 15}, kTab1);
    collapse.text = "Contraer Todo";
    collapse.icon = "contraer.ico";
    auto& hide = add(kHide, "?BUTTON4", ControlKind::Button, {171, 33, 33, 15}, kTab1);
    hide.icon = "subir1.ico";
    hide.tip = "Ocultar";
    hide.message = "Ocultar";
    return d;
  }();
  return description;
}

// The window's variables; touched only on the window's thread once it is open.
struct TreeLikeVariables {
  runtime::Queue<Entry> queue{&EntryLayout()};
  runtime::String<255> find;
  std::uint8_t exact = 0;

  std::vector<std::pair<int, runtime::Binding>> Bindings() {
    // Both lists get the same queue, so one Add() serves the tree and the drop-down alike.
    return {{kList1, runtime::Binding::Of(queue)},
            {kList2, runtime::Binding::Of(queue)},
            {kExact, runtime::Binding::Of(exact)},
            {kFind, runtime::Binding::Of(find)}};
  }

  void Add(std::string_view text, std::int32_t level, runtime::Colour normal_fg = runtime::kNoColour,
           runtime::Colour selected_bg = runtime::kNoColour) {
    // All four colours are written on each call, so an entry never takes one over from what the
    // buffer held before.
    Entry& entry = queue.Buffer();
    entry.text = text;
    entry.level = level;
    entry.normal_fg = normal_fg;
    entry.normal_bg = runtime::kNoColour;
    entry.selected_fg = runtime::kNoColour;
    entry.selected_bg = selected_bg;
    queue.Add();
  }
};

}  // namespace qttest
