#pragma once
// Runtime attributes by number, with the one meaning the runtime gives each.
// A window keeps any attribute as a plain number (unset ones read 0) and
// hands the ones that were set to its display in every snapshot; a display
// honours those it can. Numbers not listed here mean nothing to the runtime.

namespace runtime::attribute {

// Window: how the window stands among the others, as a pair. 19 with 16 is
// the ordinary place; 17 with 1 raises it above every other window now.
// Writing the pair back to 19 and 16 leaves it raised but ordinary again.
inline constexpr int kStacking = 0x7A47;
inline constexpr int kStackingFlags = 0x7A48;
inline constexpr int kStackingOrdinary = 19;
inline constexpr int kStackingOrdinaryFlags = 16;
inline constexpr int kStackingRaise = 17;
inline constexpr int kStackingRaiseFlags = 1;

// Window: 1 makes it the active window, brought to the front with the
// keyboard focus.
inline constexpr int kActivate = 0x7C97;

// Window: how many rows around the selected row of a list a display keeps in
// view when it redraws the list.
inline constexpr int kSelectionMargin = 0x7C86;

// List: the height of its rows in vertical dialog units; 0 for the display's
// own.
inline constexpr int kRowHeight = 0x7CFD;

// List: the row to show at the top, 1 for the first. Below 1 asks for no
// particular row: the display scrolls only as far as the selected row needs
// to be in view. Window: the top row that the window asks its lists for, 0
// when it asks for none.
inline constexpr int kTopRow = 0x7C05;

// List: how many rows it keeps shown above the selected row, 0 when none.
inline constexpr int kRowsAboveSelection = 0x7C03;

}  // namespace runtime::attribute
