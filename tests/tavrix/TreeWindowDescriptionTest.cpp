// The module's description of the tree window, held to the window its users
// were promised (ExpectedTreeWindow.h).

#include "tavrix/treewindow/TreeWindowDescription.h"

#include <gtest/gtest.h>

#include "ExpectedTreeWindow.h"

namespace tavrix::test {
namespace {

// The runtime's weights: 400 normal, 700 bold.
runtime::Font FontOf(const expected::Font& font) {
  // Builds the runtime's own type so that fonts can be compared whole: face, size and weight
  // together.
  return runtime::Font{std::string(font.face), font.points, font.bold ? 700 : 400};
}

// The runtime's width and height are optional, so a size that is absent does not match a wanted
// number.
bool SamePlace(const runtime::Place& place, const expected::Place& wanted) {
  return place.x == wanted.x && place.y == wanted.y && place.width == wanted.width && place.height == wanted.height;
}

// Controls are compared index by index, so their order is part of the promise: swapping two of
// them fails even when both are described correctly.
TEST(TreeWindowDescription, IsTheWindowItsUsersWerePromised) {
  const runtime::WindowDescription& window = TreeWindowDescription();
  EXPECT_EQ(window.name, expected::kName);
  EXPECT_EQ(window.window_name, expected::kWindowName);
  // The title is empty in the description. The open window gets its title later, as TreeAppTest
  // checks.
  EXPECT_EQ(window.title, "");
  EXPECT_EQ(window.font, FontOf(expected::kFont));
  EXPECT_EQ(window.background, expected::kBackground);
  EXPECT_EQ(window.width, expected::kWidth);
  EXPECT_EQ(window.height, expected::kHeight);
  EXPECT_FALSE(window.x.has_value()) << "placed where the platform places a new window";
  EXPECT_FALSE(window.y.has_value());
  EXPECT_FALSE(window.icon.empty()) << "the module's application icon";

  // Has to stop the test when it fails, because the loop uses one index for both lists.
  ASSERT_EQ(window.controls.size(), expected::Controls().size());
  for (std::size_t i = 0; i < window.controls.size(); ++i) {
    const runtime::ControlDescription& control = window.controls[i];
    const expected::Control& wanted = expected::Controls()[i];
    SCOPED_TRACE(std::string(wanted.name));
    EXPECT_EQ(control.number, wanted.number);
    EXPECT_EQ(control.name, wanted.name);
    EXPECT_EQ(control.kind, wanted.kind);
    EXPECT_EQ(control.parent, wanted.lies_on);
    if (wanted.covers_its_sheet) {
      // No place of its own, or its sheet's.
      const runtime::ControlDescription* sheet = window.Find(wanted.lies_on);
      ASSERT_NE(sheet, nullptr);
      // A control that fills its sheet may be described in two ways: with no place at all, or with
      // exactly the sheet's place. Anything between fails, such as a zero origin with a width that
      // is not the sheet's.
      const bool none = control.place.x == 0 && control.place.y == 0 && !control.place.width && !control.place.height;
      const bool sheets = control.place.x == sheet->place.x && control.place.y == sheet->place.y &&
                          control.place.width == sheet->place.width && control.place.height == sheet->place.height;
      EXPECT_TRUE(none || sheets);
    } else {
      // In the failure text, -1 stands for a width or height that was not given.
      EXPECT_TRUE(SamePlace(control.place, wanted.place))
          << control.place.x << ", " << control.place.y << ", " << control.place.width.value_or(-1) << ", "
          << control.place.height.value_or(-1);
    }
    EXPECT_EQ(control.text, wanted.text);
    if (wanted.font) {
      EXPECT_EQ(control.font, FontOf(*wanted.font));
    } else {
      // A control without a promised font must have none of its own; repeating the window's font
      // here would fail.
      EXPECT_FALSE(control.font.has_value());
    }
    EXPECT_EQ(control.background, wanted.background);
    // Holds for all controls, so giving one a text colour means changing this test too.
    EXPECT_EQ(control.foreground, runtime::kNoColour);
    // Tip and message are judged together by SameTips, so neither is compared on its own here.
    EXPECT_TRUE(expected::SameTips(wanted, control.tip, control.message))
        << "tip \"" << control.tip << "\", message \"" << control.message << "\"";
    EXPECT_EQ(control.picture, wanted.picture);
    EXPECT_EQ(control.format, wanted.format);
    EXPECT_EQ(control.icon, wanted.icon);
    EXPECT_EQ(control.cursor, wanted.cursor);
    EXPECT_EQ(control.true_value, wanted.ticked);
    EXPECT_EQ(control.false_value, wanted.not_ticked);
    EXPECT_EQ(control.drop_rows, wanted.drop_rows);
    EXPECT_EQ(control.binding, wanted.bound_to);
  }
}

}  // namespace
}  // namespace tavrix::test
