// The person's doings on the real widgets reach the window's thread as the
// right input, and the window's answer shows in the widgets.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>

#include "MiniTree.h"
#include "QtTestSupport.h"
#include "display/qt/TreeList.h"

namespace qttest {
namespace {

using qtdisplay::TreeList;
using Lines = std::vector<std::string>;

// vars_ belongs to the fixture but is worked on by the window's thread, so once a window is open
// the tests read it, and the window itself, inside host_->Run and look directly only at the
// widgets.
class WindowInput : public KnownFaceTest {
 protected:
  // The entries go into vars_ before MiniTree is built over it, so the tests find the rows in
  // place as soon as the view is returned.
  qtdisplay::WindowView& OpenTree() {
    AddEntries(vars_);
    return Open(MiniTree(vars_));
  }
  // The level of a record as the window's thread has it.
  std::int32_t Level(std::size_t record) {
    return host_->Run([this, record](runtime::Window&) { return vars_.Level(record); });
  }
  // The point is in the coordinates of the tree's viewport: a click goes to tree->viewport(), or
  // the point is mapped first. The record must not lie inside a folded branch, where its item has
  // no rectangle on the screen.
  QPoint RowCentre(TreeList* tree, std::int32_t record) { return tree->visualItemRect(tree->ItemOf(record)).center(); }
};

TEST_F(WindowInput, AClickOnAButtonIsAcceptedAndItsEffectShows) {
  qtdisplay::WindowView& view = OpenTree();
  auto* tree = Find<TreeList>(view, LIST1);
  // Without this starting state the last check would prove nothing, as the branch could have been
  // open all along.
  ASSERT_FALSE(tree->ItemOf(4)->isExpanded());
  QTest::mouseClick(Find<QPushButton>(view, BUTTON7), Qt::LeftButton);
  // The click crosses to the window's thread and its answer comes back to the widgets, so nothing
  // is checked until both have settled.
  Settle();
  EXPECT_EQ(Events(), (Lines{"open", "accepted 8"}));
  EXPECT_TRUE(tree->ItemOf(4)->isExpanded()) << "Expandir Todo opened the folded branch";
}

TEST_F(WindowInput, AltWithAMnemonicIsAKeyForTheWindowWhichPressesTheButtonOnce) {
  qtdisplay::WindowView& view = OpenTree();
  // A widget has the focus only while its window is the active one; without this the wait for
  // hasFocus() below would run out.
  ASSERT_TRUE(Activate(&view));
  Lines expected{"open"};
  // Wherever the focus is: the entry, the tree, the drop-down, another button.
  for (int control : {LOC_FIND, LIST1, LIST2, BUTTON1}) {
    SCOPED_TRACE(control);
    QWidget* widget = view.ControlWidget(control);
    widget->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(WaitUntil([&] { return widget->hasFocus(); }));
    QTest::keyClick(widget, Qt::Key_E, Qt::AltModifier);
    Settle();
    // One line more per round: after the second control the list is "open" and two "accepted 8 key
    // alt+e". A press taken both by the button's own mnemonic and by the window would add two
    // lines and fail here.
    expected.push_back("accepted 8 key alt+e");
    EXPECT_EQ(host_->Seen(), expected);
  }
  EXPECT_TRUE(Find<TreeList>(view, LIST1)->ItemOf(4)->isExpanded()) << "Expandir Todo opened the folded branch";
  EXPECT_EQ(Find<QLineEdit>(view, LOC_FIND)->text(), QString()) << "the letter was not typed";
}

TEST_F(WindowInput, ATypedSearchIsAcceptedInLatin1AndSelectsTheEntryFound) {
  qtdisplay::WindowView& view = OpenTree();
  auto* find = Find<QLineEdit>(view, LOC_FIND);
  auto* tree = Find<TreeList>(view, LIST1);
  find->setFocus();
  TypeText(find, QStringLiteral("patrón"));
  QTest::keyClick(find, Qt::Key_Return);
  Settle();
  // The whole word is accepted but finds nothing, so no "found" line follows. This sets it apart
  // from the shorter search below.
  EXPECT_EQ(Events(), (Lines{"open", "accepted 6"}));
  const std::string typed = host_->Run([this](runtime::Window&) { return vars_.state.LOC.FIND.Str(); });
  EXPECT_EQ(typed, "patr\xF3n") << "ISO 8859-1 in the window's variable";

  // The two keys take away "n" and "ó", which leaves "patr"; that search adds "accepted 6" and
  // then "found 3".
  QTest::keyClick(find, Qt::Key_Backspace);
  QTest::keyClick(find, Qt::Key_Backspace);
  QTest::keyClick(find, Qt::Key_Return);
  Settle();
  EXPECT_EQ(Events(), (Lines{"open", "accepted 6", "accepted 6", "found 3"}));
  ASSERT_NE(tree->SelectedItem(), nullptr);
  EXPECT_EQ(TreeList::RecordOf(tree->SelectedItem()), 3);
  EXPECT_EQ(find->text(), QStringLiteral("patr")) << "the person's text stays as typed";
}

TEST_F(WindowInput, ACharacterLatin1CannotHoldIsRefusedAtTheKeyboardWithAHint) {
  qtdisplay::WindowView& view = OpenTree();
  auto* find = Find<QLineEdit>(view, LOC_FIND);
  find->setFocus();
  TypeText(find, QStringLiteral("a€b"));
  // The keys arrive one by one, so only the euro sign, U+20AC and thus above U+00FF, is turned
  // away, while the letters around it stay.
  EXPECT_EQ(find->text(), QStringLiteral("ab"));
  EXPECT_TRUE(view.statusBar()->currentMessage().contains(QStringLiteral("€")))
      << view.statusBar()->currentMessage().toStdString();
  // A paste that holds one is refused whole.
  find->clear();
  // insert() hands over the three characters in one piece, as a paste does, so U+0141 takes "x"
  // and "y" down with it.
  find->insert(QStringLiteral("x\u0141y"));
  EXPECT_EQ(find->text(), QString());
  // And the limit holds: no more than 255 characters go in.
  QTest::keyClicks(find, QString(300, QLatin1Char('z')));
  // The refused paste left the entry empty, so the count starts at 0: of the 300 letters the first
  // 255 stay and the other 45 are dropped.
  EXPECT_EQ(find->text().size(), 255);
}

TEST_F(WindowInput, ADoubleClickOnARowHighlightsAndConfirmsIt) {
  qtdisplay::WindowView& view = OpenTree();
  auto* tree = Find<TreeList>(view, LIST1);
  // Through the window system, as a mouse does it: press, release, press, release.
  QTest::mouseDClick(view.windowHandle(), Qt::LeftButton, {}, tree->viewport()->mapTo(&view, RowCentre(tree, 2)));
  Settle();
  // The first number is the control and the one after "row" the record: "new-selection 2 row 2" is
  // LIST1 with record 2. The highlight must come before the acceptance, and the second press on
  // the same row must not report it again.
  EXPECT_EQ(Events(), (Lines{"open", "new-selection 2 row 2", "accepted 2"}));
  EXPECT_EQ(host_->Run([](runtime::Window& window) { return window.Choice(LIST1); }), 2);

  // Enter confirms the highlighted row; the arrow moves the highlight first.
  QTest::keyClick(tree, Qt::Key_Down);
  QTest::keyClick(tree, Qt::Key_Return);
  Settle();
  EXPECT_EQ(Events(), (Lines{"open", "new-selection 2 row 2", "accepted 2", "new-selection 2 row 3", "accepted 2"}));
}

TEST_F(WindowInput, FoldingABranchIsWrittenBackIntoTheSignOfItsLevel) {
  qtdisplay::WindowView& view = OpenTree();
  auto* tree = Find<TreeList>(view, LIST1);
  // A click on the box in front of "Administracion" folds it.
  const QRect row = tree->visualItemRect(tree->ItemOf(1));
  // An item's rectangle starts to the right of its fold box, which lies in the indentation before
  // it. Half an indentation to the left of that edge hits the middle of the box; with an
  // indentation of 20 that is 10 pixels.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    QPoint(row.left() - tree->indentation() / 2, row.center().y()));
  Settle();
  // The size of the level is the depth and its sign the folding: record 1 goes from 1 to -1 and
  // back to 1, and record 4, at depth 2, reads 2 once it is open.
  EXPECT_EQ(Level(1), -1);
  EXPECT_FALSE(tree->ItemOf(1)->isExpanded());
  // The keyboard unfolds the folded branch below it.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, RowCentre(tree, 1));
  // The key acts on the current row, hence the click on the row's text first; that click is also
  // what raises "new-selection 2 row 1".
  QTest::keyClick(tree, Qt::Key_Right);
  Settle();
  EXPECT_EQ(Level(1), 1);
  tree->setCurrentItem(tree->ItemOf(4));  // a highlight the window is told of
  QTest::keyClick(tree, Qt::Key_Plus);
  Settle();
  EXPECT_EQ(Level(4), 2);
  EXPECT_TRUE(tree->ItemOf(4)->isExpanded());
  EXPECT_EQ(Events(), (Lines{"open", "new-selection 2 row 1", "new-selection 2 row 4"})) << "folding raises no event";
}

TEST_F(WindowInput, AMessageBoxShowsTheQuestionAndItsAnswerReachesTheWindow) {
  qtdisplay::WindowView& view = OpenTree();
  QTest::keyClick(Find<QLineEdit>(view, LOC_FIND), Qt::Key_F12, Qt::AltModifier);
  Settle();
  QMessageBox* box = display_.MessageBoxOver(host_->Id());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("Define Seguridad en TAVRIX\n para el Procedimiento :\n ? TavRIX:TreeApp"));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("TAVRIX VERSION 1.0"));
  EXPECT_EQ(box->icon(), QMessageBox::Information);
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  EXPECT_EQ(box->parentWidget(), &view);
  ASSERT_EQ(box->buttons().size(), 2);
  // The default is Cancelar and not Sí, so a hasty Enter does not agree to the question.
  ASSERT_NE(box->defaultButton(), nullptr);
  EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Cancelar"));
  EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("&Sí"));

  QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
  Settle();
  EXPECT_EQ(display_.MessageBoxOver(host_->Id()), nullptr);
  EXPECT_EQ(Events(), (Lines{"open", "alert-key alt+f12", "answer yes"}));

  // Escape answers what a closed box answers: Cancel.
  QTest::keyClick(&view, Qt::Key_F12, Qt::AltModifier);
  Settle();
  box = display_.MessageBoxOver(host_->Id());
  ASSERT_NE(box, nullptr);
  QTest::keyClick(box, Qt::Key_Escape);
  Settle();
  EXPECT_EQ(Events().back(), "answer cancel");
}

// Another display beside the desktop (as the console can be) that answers
// every box at once, before the desktop's GUI thread has taken its notes.
class AnswersAtOnce final : public runtime::Display {
 public:
  // Keeps only a reference, so the desktop has to outlive this object.
  explicit AnswersAtOnce(runtime::Display& desktop) : desktop_(desktop) {}
  void WindowOpened(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override {
    desktop_.WindowOpened(std::move(snapshot));
  }
  void WindowChanged(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override {
    desktop_.WindowChanged(std::move(snapshot));
  }
  void WindowClosed(std::uint64_t window) override { desktop_.WindowClosed(window); }
  // The id is copied first because the request is moved away in the next call. The desktop is told
  // before the answer is given, so it already has a box to show when the answer overtakes it.
  void MessageOpened(std::shared_ptr<const runtime::MessageRequest> request) override {
    const runtime::MessageId id = request->id;
    desktop_.MessageOpened(std::move(request));
    runtime::AnswerMessage(id, runtime::Button::No);
  }
  void MessageClosed(runtime::MessageId id) override { desktop_.MessageClosed(id); }

 private:
  runtime::Display& desktop_;
};

class BoxAnsweredElsewhere : public WindowInput {
 protected:
  void SetUp() override { runtime::SetDisplay(&beside_); }
  // display_ comes from a base class and so is built before beside_ and destroyed after it, as the
  // reference inside needs.
  AnswersAtOnce beside_{display_};
};

TEST_F(BoxAnsweredElsewhere, IsNeverShownWhenItWasAnsweredBeforeTheDesktopCouldShowIt) {
  qtdisplay::WindowView& view = OpenTree();
  QSignalSpy shown(&display_, &qtdisplay::QtDisplay::MessageShown);
  // The default button is Yes, so an answer of No can only have come from the display beside the
  // desktop. The spy is set up before this call, or a box shown early would be missed.
  const runtime::Button answer = host_->Run([](runtime::Window& window) {
    return window.Message("Hola", "TAVRIX", runtime::MessageIcon::Question, runtime::Button::Yes | runtime::Button::No,
                          runtime::Button::Yes, 0);
  });
  EXPECT_EQ(answer, runtime::Button::No);
  Settle();
  EXPECT_EQ(shown.count(), 0) << "no box flashed over the window";
  EXPECT_EQ(display_.MessageBoxOver(view.Id()), nullptr);
  EXPECT_TRUE(view.findChildren<QMessageBox*>().isEmpty());
}

TEST_F(WindowInput, AResizeReachesTheWindowInDialogUnitsAndTheTreeFollows) {
  qtdisplay::WindowView& view = OpenTree();
  view.resize(view.size() + KnownPixels(40, 24));
  Settle();
  EXPECT_EQ(Events(), (Lines{"open", "resized"}));
  const runtime::Position place = host_->Run([](runtime::Window& window) { return window.GetPosition(0); });
  // The 40 by 24 units added to the opening size of 224 by 372 give 264 by 396. The tree keeps its
  // corner at 4, 68 and grows to 255 by 307, which leaves 5 units to its right and 21 below.
  EXPECT_EQ(place.width, 264);
  EXPECT_EQ(place.height, 396);
  EXPECT_EQ(view.ControlWidget(LIST1)->geometry(), KnownPixels(4, 68, 264 - 9, 396 - 89));
  EXPECT_EQ(view.Client()->size(), KnownPixels(264, 396)) << "the window keeps the size the person gave it";
}

TEST_F(WindowInput, AlertedAndOtherKeysReachTheWindowWithTheRuntimesCodes) {
  qtdisplay::WindowView& view = OpenTree();
  QTest::keyClick(Find<QPushButton>(view, BUTTON1), Qt::Key_F5);
  Settle();
  // The function keys have consecutive codes, so F5 is four past F1.
  EXPECT_EQ(host_->Run([](runtime::Window& window) { return window.KeyCode(); }), runtime::key::kF1 + 4);
  EXPECT_EQ(Events(), (Lines{"open"})) << "a key that is not alerted raises no event";
  // What a person types on a control that does not take it means nothing
  // to the window.
  QTest::keyClick(Find<QPushButton>(view, BUTTON1), Qt::Key_A);
  QTest::keyClick(Find<QPushButton>(view, BUTTON1), Qt::Key_Delete, Qt::ControlModifier);
  Settle();
  // The code is still that of F5: neither the letter nor Ctrl+Delete replaced it, which the list
  // of events alone would not show.
  EXPECT_EQ(host_->Run([](runtime::Window& window) { return window.KeyCode(); }), runtime::key::kF1 + 4);
  host_->Run([](runtime::Window& window) { window.Alert(runtime::key::kAlt | runtime::key::kF11); });
  Settle();
  QTest::keyClick(view.ControlWidget(LIST1), Qt::Key_F11, Qt::AltModifier);
  Settle();
  EXPECT_EQ(Events(), (Lines{"open", "alert-key alt+f11"}));
}

TEST_F(WindowInput, TheCheckBoxIsAcceptedWithItsNewValue) {
  qtdisplay::WindowView& view = OpenTree();
  QTest::mouseClick(Find<QCheckBox>(view, LOC_EXACT), Qt::LeftButton);
  Settle();
  EXPECT_EQ(Events(), (Lines{"open", "accepted 5"}));
  EXPECT_EQ(host_->Run([this](runtime::Window&) { return vars_.state.LOC.EXACT; }), 1);
  EXPECT_TRUE(Find<QCheckBox>(view, LOC_EXACT)->isChecked());
}

TEST_F(WindowInput, ChoosingInTheDropDownHighlightsAndAcceptsThatRow) {
  qtdisplay::WindowView& view = OpenTree();
  auto* flat = Find<QComboBox>(view, LIST2);
  flat->setFocus();
  QTest::keyClick(flat, Qt::Key_Down);  // a closed drop-down steps to the next row
  Settle();
  // A single key gives both events, the highlight first; 7 is LIST2, where the tree's events carry
  // 2.
  EXPECT_EQ(Events(), (Lines{"open", "new-selection 7 row 1", "accepted 7"}));
  EXPECT_EQ(flat->currentText(), QStringLiteral("Administracion"));
}

TEST_F(WindowInput, TheWindowsHideDisableAndCloseShowOnTheScreen) {
  qtdisplay::WindowView& view = OpenTree();
  host_->Run([](runtime::Window& window) {
    window.SetHide(BUTTON4, true);
    window.SetDisable(BUTTON7, true);
  });
  Settle();
  EXPECT_FALSE(view.ControlWidget(BUTTON4)->isVisible());
  EXPECT_FALSE(view.ControlWidget(BUTTON7)->isEnabled());
  // Control 0 is the window itself, as in GetPosition(0).
  host_->Run([](runtime::Window& window) { window.SetHide(0, true); });
  Settle();
  EXPECT_FALSE(view.isVisible());
  host_->Run([](runtime::Window& window) { window.SetHide(0, false); });
  Settle();
  EXPECT_TRUE(view.isVisible());

  // The close box asks the window, which closes; then its view goes.
  const std::uint64_t id = host_->Id();
  // close() only passes the wish on to the window. Its thread has to end and the display to settle
  // before the view is gone, and from then on the reference is dead: the check goes by the id read
  // beforehand.
  view.close();
  ASSERT_TRUE(runtime::WaitEnded(host_->Thread(), kDeadline));
  Settle();
  EXPECT_EQ(display_.View(id), nullptr);
  EXPECT_EQ(Events(), (Lines{"open", "close"}));
}

}  // namespace
}  // namespace qttest
