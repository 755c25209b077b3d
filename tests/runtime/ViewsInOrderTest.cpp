/*
 * Checks that a container keeps one view per window number, lists the views in opening order and
 * owns them until they are taken or cleared. Each view writes its number into a list as it is
 * destroyed, which shows when and in what order views go.
 */
#include "runtime/display/ViewsInOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace runtime::test {
namespace {

// A view that says when it goes.
struct View {
  View(std::uint64_t window, std::vector<std::uint64_t>& gone) : window(window), gone(gone) {}
  ~View() { gone.push_back(window); }
  std::uint64_t window;
  std::vector<std::uint64_t>& gone;
};

std::vector<std::uint64_t> Windows(const ViewsInOrder<View>& views) {
  std::vector<std::uint64_t> windows;
  for (const View* view : views.All()) windows.push_back(view->window);
  return windows;
}

TEST(ViewsInOrder, ListsTheViewsInTheOrderTheirWindowsOpened) {
  // Declared before `views` so that it outlives the container: views write to it through a
  // reference as they go.
  std::vector<std::uint64_t> gone;
  ViewsInOrder<View> views;
  int made = 0;
  auto open = [&](std::uint64_t window) {
    return &views.FindOrMake(window, [&] {
      ++made;
      return std::make_unique<View>(window, gone);
    });
  };
  View* nine = open(9);
  open(3);
  open(5);
  EXPECT_EQ(open(9), nine) << "a window's later snapshots find its view";
  EXPECT_EQ(made, 3);
  EXPECT_EQ(Windows(views), (std::vector<std::uint64_t>{9, 3, 5}));

  std::unique_ptr<View> taken = views.Take(3);
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(gone.empty()) << "the caller decides when a taken view goes";
  EXPECT_EQ(views.Find(3), nullptr);
  EXPECT_EQ(views.Take(3), nullptr);
  open(3);
  EXPECT_EQ(Windows(views), (std::vector<std::uint64_t>{9, 5, 3})) << "a window opened again comes last";

  // The 3 expected below is the view made by the second open(3); `taken` still holds the first
  // one, which goes at the end of the test.
  views.Clear();
  EXPECT_EQ(gone, (std::vector<std::uint64_t>{3, 5, 9})) << "the one opened last goes first";
  EXPECT_TRUE(views.All().empty());
}

}  // namespace
}  // namespace runtime::test
