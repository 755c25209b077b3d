// What every desktop changes of a window when its new snapshot comes: only
// what differs, where it stands among the others, and the size the window
// and the person ask for.

#include "runtime/window/WindowChanges.h"

#include <gtest/gtest.h>

#include <optional>

#include "runtime/window/Attributes.h"

namespace runtime::test {
namespace {

using Screen = WindowChanges::Screen;

// The snapshot the cases start from, with the focus on control 2 and no attribute written. A case
// changes only what it is about, so any further flag in the plan is a failure.
WindowSnapshot Window() {
  WindowSnapshot window;
  window.shown = true;
  window.title = "Administracion";
  window.width = 224;
  window.height = 372;
  window.focus = 2;
  return window;
}

// The window with attribute `number` written `writes` times, now `value`.
WindowSnapshot Written(WindowSnapshot window, int number, std::int64_t value, std::uint64_t writes) {
  // Both are set because a request is told by its count as well as its value: the same value with
  // a higher count is a new request.
  window.attributes[number] = value;
  window.attribute_writes[number] = writes;
  return window;
}

// Raising takes two attributes, the stacking value and its flags, so both get the same count.
WindowSnapshot Raised(std::uint64_t writes) {
  namespace attribute = runtime::attribute;
  WindowSnapshot window = Written(Window(), attribute::kStacking, attribute::kStackingRaise, writes);
  return Written(window, attribute::kStackingFlags, attribute::kStackingRaiseFlags, writes);
}

// Starts from a fresh Window() at each call, so changes do not add up between snapshots. The
// change may also replace the whole snapshot, as "raised while hidden" does.
template <class Change>
WindowSnapshot With(Change change) {
  WindowSnapshot window = Window();
  change(window);
  return window;
}

// The cases fill this by position, so the order of the members matters. An entry of {} gives false
// for each flag and the zero value for `screen`, so it means no change only while Screen::Keep is
// zero.
struct Expected {
  bool font, title, icon, background, size, place, focus;
  Screen screen;
  bool raise, activate;
};

// Plain fields are compared, while focus, raise and activation are requests that go by their
// counts: focus moved from 2 to 3 with focus_requests unchanged plans nothing, but Raised(2)
// followed by Raised(4) raises again. A new count is not enough: focus 0, ordinary stacking or
// kActivate 0 plans nothing. A raised window that returns to the screen is raised and activated
// with no new write.
TEST(WindowChanges, OnlyWhatDiffersAndTheRequestsThatWereWrittenAgain) {
  namespace attribute = runtime::attribute;
  // `on_screen` is given apart from the snapshots: two equal raised snapshots plan Show when it is
  // false and nothing when it is true, and a hidden window plans Hide only when it is true.
  struct Case {
    const char* what;
    std::optional<WindowSnapshot> before;
    WindowSnapshot now;
    bool on_screen;
    Expected expected;
  };
  const Case cases[] = {
      {"the first snapshot: all but the place, and it comes to the front",
       std::nullopt,
       Window(),
       false,
       {true, true, true, true, true, false, true, Screen::Show, false, true}},
      {"the first snapshot of a window not shown yet, with no focus",
       std::nullopt,
       With([](WindowSnapshot& w) { w.shown = false, w.focus = 0; }),
       false,
       {true, true, true, true, true, false, false, Screen::Keep, false, false}},
      {"the same again", Window(), Window(), true, {}},
      {"a new title",
       Window(),
       With([](WindowSnapshot& w) { w.title = "Otro"; }),
       true,
       {false, true, false, false, false, false, false, Screen::Keep, false, false}},
      {"a new font and colour",
       Window(),
       With([](WindowSnapshot& w) { w.font.points = 10, w.background = 0xFF; }),
       true,
       {true, false, false, true, false, false, false, Screen::Keep, false, false}},
      {"a new icon, size and place",
       Window(),
       With([](WindowSnapshot& w) { w.icon = "a.ico", w.width = 300, w.x = 10; }),
       true,
       {false, false, true, false, true, true, false, Screen::Keep, false, false}},
      {"the focus asked for again, for the control it names",
       Window(),
       With([](WindowSnapshot& w) { w.focus_requests = 1; }),
       true,
       {false, false, false, false, false, false, true, Screen::Keep, false, false}},
      {"the focus moved by the person only", Window(), With([](WindowSnapshot& w) { w.focus = 3; }), true, {}},
      {"a request for the focus on no control",
       Window(),
       With([](WindowSnapshot& w) { w.focus = 0, w.focus_requests = 1; }),
       true,
       {}},
      {"hidden",
       Window(),
       With([](WindowSnapshot& w) { w.hidden = true; }),
       true,
       {false, false, false, false, false, false, false, Screen::Hide, false, false}},
      {"hidden while off the screen already", Window(), With([](WindowSnapshot& w) { w.hidden = true; }), false, {}},
      {"raised",
       Window(),
       Raised(2),
       true,
       {false, false, false, false, false, false, false, Screen::Keep, true, false}},
      {"raised again with the value it had",
       Raised(2),
       Raised(4),
       true,
       {false, false, false, false, false, false, false, Screen::Keep, true, false}},
      {"raised long ago", Raised(2), Raised(2), true, {}},
      {"raised and put back to the ordinary place by the same event",
       Window(),
       Written(Written(Window(), attribute::kStacking, attribute::kStackingOrdinary, 2), attribute::kStackingFlags,
               attribute::kStackingOrdinaryFlags, 2),
       true,
       {}},
      {"raised long ago, back on the screen",
       Raised(2),
       Raised(2),
       false,
       {false, false, false, false, false, false, false, Screen::Show, true, true}},
      {"raised while hidden", Window(), With([](WindowSnapshot& w) { w = Raised(2), w.hidden = true; }), false, {}},
      {"activated",
       Window(),
       Written(Window(), attribute::kActivate, 1, 1),
       true,
       {false, false, false, false, false, false, false, Screen::Keep, false, true}},
      {"activated long ago",
       Written(Window(), attribute::kActivate, 1, 1),
       Written(Window(), attribute::kActivate, 1, 1),
       true,
       {}},
      {"activation written off", Window(), Written(Window(), attribute::kActivate, 0, 1), true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowChanges got = PlanWindow(c.before ? &*c.before : nullptr, c.now, c.on_screen);
    const Expected& e = c.expected;
    EXPECT_EQ(got.font, e.font);
    EXPECT_EQ(got.title, e.title);
    EXPECT_EQ(got.icon, e.icon);
    EXPECT_EQ(got.background, e.background);
    EXPECT_EQ(got.size, e.size);
    EXPECT_EQ(got.place, e.place);
    EXPECT_EQ(got.focus, e.focus);
    EXPECT_EQ(got.screen, e.screen);
    EXPECT_EQ(got.raise, e.raise);
    EXPECT_EQ(got.activate, e.activate);
  }
}

// The steps share one `size` and must stay in this order, since each answer depends on the size
// left by the steps before. True means the size has to be passed on, false that the other side has
// it already.
TEST(ClientSize, NeitherTheWindowNorThePersonHearsItsOwnSizeBack) {
  ClientSize size;
  const WindowSnapshot first = Window();
  EXPECT_TRUE(size.FromWindow(PlanWindow(nullptr, first, false), first));
  EXPECT_EQ(size.Width(), 224);
  EXPECT_EQ(size.Height(), 372);
  EXPECT_FALSE(size.FromPerson(224, 372)) << "the window's own size, laid out";

  EXPECT_TRUE(size.FromPerson(264, 396));
  // The plan does report a size here, from 224 by 372 to 264 by 396, but `size` already holds the
  // person's 264 by 396, so nothing is left to apply.
  const WindowSnapshot echo = With([](WindowSnapshot& w) { w.width = 264, w.height = 396; });
  EXPECT_FALSE(size.FromWindow(PlanWindow(&first, echo, true), echo)) << "the person's size coming back";
  EXPECT_EQ(size.Width(), 264);

  // Width and height equal those of `echo`, so the plan carries the font but no size; the font
  // alone must make the answer true.
  const WindowSnapshot bigger_font = With([](WindowSnapshot& w) { w.width = 264, w.height = 396, w.font.points = 10; });
  EXPECT_TRUE(size.FromWindow(PlanWindow(&echo, bigger_font, true), bigger_font))
      << "the same units are other pixels in a new font";
  // The font stays at 10, so only the size can make this true. With() starts from Window(), so the
  // height falls from 396 back to 372.
  const WindowSnapshot smaller = With([](WindowSnapshot& w) { w.width = 200, w.font.points = 10; });
  EXPECT_TRUE(size.FromWindow(PlanWindow(&bigger_font, smaller, true), smaller));
  EXPECT_EQ(size.Width(), 200);
  EXPECT_EQ(size.Height(), 372);
}

}  // namespace
}  // namespace runtime::test
