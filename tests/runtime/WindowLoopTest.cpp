// The event loop of a window on a runtime thread, fed by a headless display
// through its driver, by posts and by notifications.

#include <gtest/gtest.h>

#include <functional>

#include "TestWindow.h"
#include "WindowHost.h"
#include "runtime/display/Display.h"
#include "runtime/display/Driver.h"
#include "runtime/thread/Message.h"

namespace runtime {
namespace {

using namespace testing_support;
using Lines = std::vector<std::string>;

// Gives each test a driver that acts as the person at the headless display, and variables to bind
// to a window. Hosts are locals of the test body, so their threads have ended before vars_ is
// destroyed.
class WindowLoop : public WithHeadlessDisplay {
 protected:
  // Gives the display's current snapshot of the window, or null once the window has closed.
  std::shared_ptr<const WindowSnapshot> Shown(const WindowHost& host) const { return driver_.Window(host.Id()); }
  // Returns one flag per queue row, false where a closed parent hides it. The window must be open
  // and the control must have rows, as neither pointer is checked.
  std::vector<bool> ShownRows(const WindowHost& host, int control) const {
    std::vector<bool> flags;
    const auto snapshot = Shown(host);
    for (const RowSnapshot& row : *snapshot->Find(control)->rows) flags.push_back(row.shown);
    return flags;
  }
  // Refers to the base class's display_, which is constructed before this member and destroyed
  // after it.
  Driver driver_{display_};
  TestVariables vars_;  // touched only on the window's thread once it is open
};

TEST_F(WindowLoop, ShowPutsTheWindowOnTheDisplayAndTheLoopOpensWithOpenWindow) {
  WindowHost host(TestDescription(), vars_.Bindings());
  ASSERT_TRUE(host.Opened());
  // The host counts as opened right after Show, before its loop has handed out an event. Waiting
  // for idle makes sure "open" is recorded before Seen is read.
  ASSERT_TRUE(driver_.WaitIdle());
  const auto snapshot = Shown(host);
  ASSERT_NE(snapshot, nullptr);
  EXPECT_TRUE(snapshot->shown);
  EXPECT_EQ(snapshot->thread, host.Thread());
  EXPECT_EQ(snapshot->name, "TEST$WINDOW");
  // Compares the pointers, so both lookups must give the very same snapshot, not just an equal
  // one.
  EXPECT_EQ(driver_.WindowOf(host.Thread()), snapshot);
  EXPECT_EQ(host.Seen(), (Lines{"open"}));

  // Driver actions return nullopt when the input was accepted and something else when it was
  // refused.
  ASSERT_EQ(driver_.Close(host.Id()), std::nullopt);
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(host.Seen(), (Lines{"open", "close"}));
  EXPECT_EQ(Shown(host), nullptr) << "a closed window leaves the display";
}

TEST_F(WindowLoop, SelectRaisesNoNewSelectionButTheDisplayShowsIt) {
  vars_.Add("uno", 1);
  vars_.Add("dos", 1);
  WindowHost host(TestDescription(), vars_.Bindings());
  // A selection made by the program moves the row and the focus but raises no event; the Highlight
  // below, made by the person, raises one.
  host.Run([](Window& window) { window.Select(kTree, 2); });
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(host.Seen(), (Lines{"open"}));
  EXPECT_EQ(Shown(host)->Find(kTree)->selected, 2);
  EXPECT_EQ(Shown(host)->focus, kTree);

  ASSERT_EQ(driver_.Highlight(host.Id(), kTree, 1), std::nullopt);
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(host.Seen(), (Lines{"open", "new-selection 2 row 1"}));
  EXPECT_EQ(Shown(host)->Find(kTree)->selected, 1);
}

TEST_F(WindowLoop, AcceptedEntryAndCheckBoxUpdateTheirVariablesBeforeTheEvent) {
  // The callback runs on the window's thread right after the event was recorded, so the noted
  // values are those the program would see while handling it.
  WindowHost host(TestDescription(), vars_.Bindings(), [this](Window& window, WindowHost& self) {
    if (window.Event() == event::kAccepted) {
      self.Note("find '" + vars_.find.Str() + "' exact " + std::to_string(vars_.exact));
    }
  });
  ASSERT_EQ(driver_.Type(host.Id(), kFind, "Formatos"), std::nullopt);
  ASSERT_EQ(driver_.Tick(host.Id(), kExact, true), std::nullopt);
  ASSERT_TRUE(driver_.WaitIdle());
  ASSERT_EQ(driver_.Tick(host.Id(), kExact, false), std::nullopt);
  ASSERT_TRUE(driver_.WaitIdle());
  // Every input gives two lines, the event and the note. The first note still reads exact 0,
  // because the tick of control 5 is handled only after the entry's event.
  EXPECT_EQ(host.Seen(), (Lines{"open", "accepted 6 key 0x00", "find 'Formatos' exact 0", "accepted 5 key 0x00",
                                "find 'Formatos' exact 1", "accepted 5 key 0x00", "find 'Formatos' exact 0"}));
  EXPECT_EQ(Shown(host)->Find(kFind)->value, "Formatos");
  EXPECT_EQ(Shown(host)->Find(kExact)->value, "0");
}

TEST_F(WindowLoop, DisplayPushesTheVariablesToTheScreen) {
  WindowHost host(TestDescription(), vars_.Bindings());
  // Run executes this on the window's thread, so the bound variables are not changed while the
  // loop reads them.
  host.Run([this](Window& window) {
    vars_.find = "Politicas";
    vars_.exact = 1;
    window.Display();
  });
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(Shown(host)->Find(kFind)->value, "Politicas");
  EXPECT_EQ(Shown(host)->Find(kExact)->value, "1");
}

TEST_F(WindowLoop, EnteredTextIsCutToTheEntrysPicture) {
  WindowHost host(TestDescription(), vars_.Bindings());
  // Past the driver, which would refuse it: a display that lets more through.
  ASSERT_TRUE(PostInput(host.Id(), MakeInput(InputKind::Accept, kFind, std::string(300, 'x'))));
  ASSERT_TRUE(driver_.WaitIdle());
  // 300 characters go in and 255 remain, both in the variable and in the value shown on the
  // screen.
  EXPECT_EQ(host.Run([this](Window&) { return vars_.find.Str(); }), std::string(255, 'x'));
  EXPECT_EQ(Shown(host)->Find(kFind)->value.size(), 255u);
}

TEST_F(WindowLoop, PersonsFoldWritesTheSignIntoTheQueueAndRedrawsWithoutAnEvent) {
  // The sign of a level holds the fold state: -1 is a closed row of level 1. It hides "Formatos"
  // at level 2, while "Ayuda" at level 1 stays visible, giving true, false, true.
  vars_.Add("Administracion", -1);
  vars_.Add("Formatos", 2);
  vars_.Add("Ayuda", 1);
  // A marker in the record buffer, to show later that folding did not load a record over it.
  vars_.queue.Buffer().text = "buffer";
  WindowHost host(TestDescription(), vars_.Bindings());
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(ShownRows(host, kTree), (std::vector<bool>{true, false, true}));

  ASSERT_EQ(driver_.Fold(host.Id(), kTree, 1, false), std::nullopt);
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(ShownRows(host, kTree), (std::vector<bool>{true, true, true}));
  // Get overwrites the record buffer with row 1, so the marker is put back after reading, ready
  // for the next check.
  auto level_and_buffer = [this](Window&) {
    vars_.queue.Get(1);
    const std::string line = std::to_string(vars_.queue.Buffer().level) + " " + vars_.queue.Buffer().text.Str();
    vars_.queue.Buffer().text = "buffer";
    return line;
  };
  // Must come before level_and_buffer, whose own Get would replace the marker.
  EXPECT_EQ(host.Run([this](Window&) { return vars_.queue.Buffer().text.Str(); }), "buffer")
      << "the fold leaves the record buffer alone";
  EXPECT_EQ(host.Run(level_and_buffer), "1 Administracion");

  ASSERT_EQ(driver_.Fold(host.Id(), kTree, 1, true), std::nullopt);
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(ShownRows(host, kTree), (std::vector<bool>{true, false, true}));
  // Closing the row again turns the level from 1 back to -1 in the queue itself.
  EXPECT_EQ(host.Run(level_and_buffer), "-1 Administracion");
  EXPECT_EQ(host.Seen(), (Lines{"open"})) << "folding raises no event";
}

TEST_F(WindowLoop, ChangedQueueRedrawsItsListsWithoutDisplay) {
  vars_.Add("uno", 1);
  WindowHost host(TestDescription(), vars_.Bindings());
  ASSERT_TRUE(driver_.WaitIdle());
  // This snapshot stays as it was while the window changes, so its version can be compared with
  // the later one.
  const auto before = Shown(host);
  host.Run([this](Window&) {
    vars_.queue.Buffer().text = "dos";
    // Only the queue changes here; Display is not called, yet both lists bound to the queue must
    // show the new row.
    vars_.queue.Add();
  });
  ASSERT_TRUE(driver_.WaitIdle());
  const auto after = Shown(host);
  EXPECT_GT(after->version, before->version);
  ASSERT_EQ(after->Find(kTree)->rows->size(), 2u);
  EXPECT_EQ(after->Find(kFlat)->rows->at(1).text, "dos");

  // Empty work still sends the loop through one more round, which gives it the chance to redraw.
  // The version must stay the same.
  host.Run([](Window&) {});
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(Shown(host)->version, after->version) << "nothing changed, nothing sent";
}

TEST_F(WindowLoop, PressKeyOfAMouseCodeRaisesNoEventOfItsOwn) {
  vars_.Add("uno", 1);
  WindowHost host(TestDescription(), vars_.Bindings());
  host.Run([](Window& window) {
    window.Alert(key::kMouseLeft2);  // even alerted, a mouse code raises nothing
    window.PressKey(key::kMouseLeft2);
    // Posted from the window's own thread, so ThisThread is the window's number. The event it
    // raises reports the mouse code as the current key, which shows that PressKey took effect
    // without an event.
    Post(event::kAccepted, kTree, ThisThread());
  });
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(host.Seen(), (Lines{"open", "accepted 2 key mouseleft2"}));
}

TEST_F(WindowLoop, AlertedKeyRaisesAlertKeyWithItsCodeAndOtherKeysNothing) {
  WindowHost host(TestDescription(), vars_.Bindings());
  host.Run([](Window& window) { window.Alert(key::kAlt | key::kF11); });
  // Alt+F12 was never alerted and leaves no line; only the Alt+F11 that follows does.
  ASSERT_EQ(driver_.PressKey(host.Id(), key::kAlt | key::kF12), std::nullopt);
  ASSERT_EQ(driver_.PressKey(host.Id(), key::kAlt | key::kF11), std::nullopt);
  ASSERT_TRUE(driver_.WaitIdle());
  host.Run([](Window& window) {
    // Keys pressed by the program obey the same rule: Enter raises nothing, and Alt+F11 gives the
    // second alert-key line.
    window.PressKey(key::kEnter);
    window.PressKey(key::kAlt | key::kF11);
  });
  ASSERT_TRUE(driver_.WaitIdle());
  host.Run([](Window& window) {
    // Once the alerts are cleared the same key raises nothing, so the record stays at two lines.
    window.ClearAlerts();
    window.PressKey(key::kAlt | key::kF11);
  });
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(host.Seen(), (Lines{"open", "alert-key alt+f11", "alert-key alt+f11"}));
  EXPECT_EQ(host.Run([](Window& window) { return window.KeyCode(); }), key::kAlt | key::kF11)
      << "a key that raises nothing still becomes the current key";
}

TEST_F(WindowLoop, AltWithAButtonsMnemonicPressesItOnceWhereThePersonCanReachIt) {
  // One window per case: setup runs on its thread, then the driver presses key, and seen is the
  // full record expected. A key of 0 means that the driver presses nothing.
  struct Case {
    const char* what;
    std::function<void(Window&)> setup;
    int key;
    Lines seen;
  };
  auto nothing = [](Window&) {};
  const Case cases[] = {
      {"alt+e presses &Expandir Todo", nothing, key::kAlt | 'E', {"open", "accepted 8 key alt+e"}},
      {"even when alerted",
       [](Window& w) { w.Alert(key::kAlt | 'E'); },
       key::kAlt | 'E',
       {"open", "accepted 8 key alt+e"}},
      {"the letter alone is a key", nothing, 'E', {"open"}},
      {"another modifier too", nothing, key::kCtrl | key::kAlt | 'E', {"open"}},
      {"a letter no caption marks",
       [](Window& w) { w.Alert(key::kAlt | 'X'); },
       key::kAlt | 'X',
       {"open", "alert-key alt+x"}},
      {"disabled button", [](Window& w) { w.SetDisable(kExpand, true); }, key::kAlt | 'E', {"open"}},
      {"button on a hidden tab", [](Window& w) { w.SetHide(kTab, true); }, key::kAlt | 'E', {"open"}},
      {"the window's own keyboard buffer",
       [](Window& w) {
         // The same combination pressed by the program does not push the button. The event posted
         // after it shows that the loop went on and still raised no "accepted 8".
         w.PressKey(key::kAlt | 'E');
         Post(event::kFirstUserEvent, 0, ThisThread());
       },
       0,
       {"open", "event 1024 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh window for each case, so alerts and hidden or disabled controls do not carry over to
    // the next.
    WindowHost host(TestDescription(), vars_.Bindings());
    host.Run([&c](Window& window) {
      // Puts the focus on a known control first, so that a button press that moved it would be
      // noticed at the end.
      window.Select(kFind);
      c.setup(window);
    });
    if (c.key != 0) {
      ASSERT_EQ(driver_.PressKey(host.Id(), c.key), std::nullopt);
    }
    ASSERT_TRUE(driver_.WaitIdle());
    EXPECT_EQ(host.Seen(), c.seen);
    EXPECT_EQ(host.Run([](Window& window) { return window.Focus(); }), kFind) << "the focus stays where it was";
  }
}

TEST_F(WindowLoop, TheDisplayTellsWhereTheFocusIsAndEverySelectAsksForItAgain) {
  vars_.Add("uno", 1);
  WindowHost host(TestDescription(), vars_.Bindings());
  host.Run([](Window& window) { window.Select(kTree, 1); });
  ASSERT_TRUE(driver_.WaitIdle());
  // A running count of the program's requests to move the focus; the checks below compare against
  // this starting value.
  const std::uint64_t requested = Shown(host)->focus_requests;
  EXPECT_EQ(Shown(host)->focus, kTree);

  // The person clicks into the entry: the window learns it, without an event,
  // and the display is not asked to move anything.
  ASSERT_TRUE(PostInput(host.Id(), MakeInput(InputKind::Focus, kFind)));
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(host.Run([](Window& window) { return window.Focus(); }), kFind);
  EXPECT_EQ(Shown(host)->focus, kFind);
  // The focus changed but the count did not, which separates a move by the person from a request
  // by the program.
  EXPECT_EQ(Shown(host)->focus_requests, requested);

  // Selecting the same row again is a request of its own.
  host.Run([](Window& window) { window.Select(kTree, 1); });
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(Shown(host)->focus, kTree);
  // Row 1 of the list was selected before, so the snapshot's focus and row alone could not tell
  // the display of this request; the count can.
  EXPECT_EQ(Shown(host)->focus_requests, requested + 1);
  host.Run([](Window& window) { window.Select(kTree); });
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(Shown(host)->focus_requests, requested + 2);

  // A control the person cannot reach cannot have the focus.
  host.Run([](Window& window) { window.SetHide(kButton, true); });
  ASSERT_TRUE(PostInput(host.Id(), MakeInput(InputKind::Focus, kButton)));
  ASSERT_TRUE(driver_.WaitIdle());
  // The hidden button is refused, so the focus stays on the list that was selected last.
  EXPECT_EQ(host.Run([](Window& window) { return window.Focus(); }), kTree);
  EXPECT_EQ(host.Seen(), (Lines{"open"}));
}

TEST_F(WindowLoop, PostsAndNotificationsArriveInOrderAsEvents) {
  WindowHost host(TestDescription(), vars_.Bindings());
  // The host returns as soon as the window is shown, perhaps before the loop's first Accept, so
  // these messages may already be waiting by then. "open" must still come first.
  Post(event::kFirstUserEvent, 0, host.Thread());
  Post(event::kAccepted, kButton, host.Thread());
  Notify(2, host.Thread(), 7);
  // A number the window has no meaning for is passed on as a plain event instead of being
  // swallowed.
  Post(99999, 0, host.Thread());
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(host.Seen(), (Lines{"open", "event 1024 0", "accepted 1 key 0x00",
                                "notify 2 from " + std::to_string(ThisThread()) + " parameter 7", "event 99999 0"}));
}

TEST_F(WindowLoop, ResizeSetsTheWindowSizeAndRaisesResized) {
  WindowHost host(TestDescription(), vars_.Bindings(), [](Window& window, WindowHost& self) {
    if (window.Event() == event::kResized) {
      // Control 0 stands for the window itself. Reading the size inside the callback shows that it
      // was updated before the event was raised.
      const Position position = window.GetPosition(0);
      self.Note(std::to_string(position.width) + "x" + std::to_string(position.height));
    }
  });
  ASSERT_EQ(driver_.Resize(host.Id(), 300, 500), std::nullopt);
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(host.Seen(), (Lines{"open", "resized", "300x500"}));
  EXPECT_EQ(Shown(host)->width, 300);
  EXPECT_EQ(Shown(host)->height, 500);
}

TEST_F(WindowLoop, InputForControlsThePersonCannotReachIsDropped) {
  vars_.Add("uno", 1);
  WindowHost host(TestDescription(), vars_.Bindings());
  host.Run([](Window& window) {
    window.SetHide(kButton, true);
    window.SetDisable(kTree, true);
    window.SetHide(kTab, true);  // and with it the entry on it
  });
  const WindowId id = host.Id();
  for (const Input& input : {MakeInput(InputKind::Accept, kButton), MakeInput(InputKind::Highlight, kTree, "", 1),
                             MakeInput(InputKind::Accept, kFind, "x"), MakeInput(InputKind::Accept, 77)}) {
    // Posting succeeds even for a control out of reach, because the window exists; the input is
    // dropped later, when the loop takes it.
    ASSERT_TRUE(PostInput(id, input));
  }
  // With the whole window hidden, even a control that is itself visible is out of reach, and so is
  // the request to close.
  host.Run([](Window& window) { window.SetHide(0, true); });
  ASSERT_TRUE(PostInput(id, MakeInput(InputKind::Accept, kNumber, "5")));
  ASSERT_TRUE(PostInput(id, MakeInput(InputKind::CloseRequest)));
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(host.Seen(), (Lines{"open"}));
  // The variables are untouched too: "|0" is an empty entry and a number of 0. That this work runs
  // at all shows that the close request did not end the loop.
  EXPECT_EQ(host.Run([this](Window&) { return vars_.find.Str() + "|" + std::to_string(vars_.number); }), "|0");
}

// Two windows one after the other, or one over the other, on one thread.
class TwoWindows {
 public:
  // Nested leaves the first window open beneath the second; OneAfterTheOther closes it before the
  // second is created.
  enum class Order { Nested, OneAfterTheOther };

  explicit TwoWindows(Order order) : order_(order) {
    // Started in the constructor's body, after all members are initialized, because Body uses the
    // mutex and the order from another thread at once.
    thread_ = Start(
        "TwoWindows", [this] { Body(); }, 64 * 1024);
  }
  // Only waits and posts no close event, unlike WindowHost. The test must post kCloseWindow
  // itself, or the wait runs to its deadline and fails.
  ~TwoWindows() { EXPECT_TRUE(WaitEnded(thread_, kDeadline)); }

  ThreadNumber Thread() const { return thread_; }
  std::vector<std::string> Seen() {
    // Body appends on the other thread, so the lines are copied under the lock.
    std::lock_guard lock(mutex_);
    return seen_;
  }
  WindowId First() {
    std::lock_guard lock(mutex_);
    return first_;
  }

 private:
  void Body() {
    // Declared before the second window, so in the Nested order it stays open until Body returns
    // and is destroyed last.
    Window first(TestDescription());
    first.Show();
    {
      std::lock_guard lock(mutex_);
      // Published before the second window opens, so a test that has waited for idle finds the id
      // set.
      first_ = first.Id();
    }
    if (order_ == Order::OneAfterTheOther) {
      // Input the display sent just before the window closed.
      PostInputTo(ThisThread(), first.Id(), MakeInput(InputKind::Accept, kButton));
      first.Close();
      // Accept on a closed window ends at once with false, so a loop over it would not run again.
      EXPECT_FALSE(first.Accept());
    }
    Window second(TestDescription());
    second.Show();
    // Only the second window's loop records events. A line for the button pressed in the first one
    // would mean that input had reached the wrong window.
    while (second.Accept()) {
      std::lock_guard lock(mutex_);
      seen_.push_back(DescribeEvent(second));
      if (second.Event() == event::kCloseWindow) second.Close();
    }
  }

  Order order_;
  ThreadNumber thread_ = kNoThread;
  std::mutex mutex_;
  WindowId first_ = 0;             // guarded by mutex_
  std::vector<std::string> seen_;  // guarded by mutex_
};

TEST_F(WindowLoop, InputForAnOlderWindowOfTheThreadIsDropped) {
  TwoWindows windows(TwoWindows::Order::Nested);
  ASSERT_TRUE(driver_.WaitIdle());
  ASSERT_EQ(driver_.Windows().size(), 2u);
  // Accepted for delivery because the first window is still open, but the loop taking it belongs
  // to the second, which must not treat it as its own.
  ASSERT_TRUE(PostInput(windows.First(), MakeInput(InputKind::Accept, kButton)));
  // A posted event names a thread and no window, so it goes to the window whose loop is running,
  // the second.
  Post(event::kCloseWindow, 0, windows.Thread());
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(windows.Seen(), (Lines{"open", "close"}));
}

TEST_F(WindowLoop, InputForAClosedWindowIsDropped) {
  TwoWindows windows(TwoWindows::Order::OneAfterTheOther);
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(driver_.Window(windows.First()), nullptr) << "a closed window leaves the display";
  // Once the window is closed its id is refused at the door. The input that Body queued before
  // closing covers the other case, where it was already on its way.
  EXPECT_FALSE(PostInput(windows.First(), MakeInput(InputKind::Accept, kButton)));
  EXPECT_NE(driver_.Press(windows.First(), kButton), std::nullopt);
  Post(event::kCloseWindow, 0, windows.Thread());
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(windows.Seen(), (Lines{"open", "close"}));
}

}  // namespace
}  // namespace runtime
