// The module's tree window as the display draws it, held to the window its
// users were promised (ExpectedTreeWindow.h): places in pixels from dialog
// units of the window's face, fonts, colours, images, limits, tips and
// accessible names.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "MiniTree.h"
#include "QtTestSupport.h"
#include "display/qt/RowDelegate.h"
#include "display/qt/TreeList.h"
#include "tests/tavrix/ExpectedTreeWindow.h"

namespace qttest {
namespace {

namespace expected = tavrix::expected;
using qtdisplay::TreeList;

// Opens the window on a set of entries and compares the live Qt widgets with the tables of
// expected controls. Each test adds the entries first, then opens the view and looks widgets up by
// control number. Two tests walk the expected table for places, texts, tips and images; the third
// checks the tree's rows, colours and accessible names against literal values. Nothing is painted
// and compared: the checks read geometry, palettes, item data and accessibility interfaces.
class WindowLayout : public KnownFaceTest {};

TEST_F(WindowLayout, ControlsStandAtTheirPlacesInDialogUnitsOfTheWindowsFace) {
  AddEntries(vars_);
  qtdisplay::WindowView& view = Open();
  // The expected pixels further down are worked out from these base units, so they are checked
  // first: with another base, the places and sizes after it would fail as well and hide the cause.
  EXPECT_EQ(view.Units().BaseWidth(), kKnownBaseWidth);
  EXPECT_EQ(view.Units().BaseHeight(), kKnownBaseHeight);
  EXPECT_TRUE(view.isVisible());
  EXPECT_FALSE(view.windowIcon().isNull());
  // 224 * 7 / 4 = 392 px wide, 372 * 13 / 8 = 604.5, 605 px high.
  EXPECT_EQ(view.Client()->size(), QSize(392, 605));
  EXPECT_EQ(view.Client()->palette().color(QPalette::Window), QColor(200, 222, 227));

  // A missing widget ends the whole test through ASSERT_NE, so later controls go unchecked; the
  // trace names the one that stopped it.
  for (const expected::Control& control : expected::Controls()) {
    SCOPED_TRACE(std::string(control.name));
    QWidget* widget = view.ControlWidget(control.number);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    // A control that covers its sheet is a page of the tab widget, which sets the page's geometry
    // itself. There is no place of its own to compare, so the test checks that it is page 0 of a
    // one-page sheet and skips the pixel checks.
    if (control.covers_its_sheet) {
      auto* sheet = Find<QTabWidget>(view, control.lies_on);
      ASSERT_NE(sheet, nullptr);
      EXPECT_EQ(sheet->count(), 1);
      EXPECT_EQ(sheet->indexOf(widget), 0) << "the sheet's one page";
      EXPECT_EQ(sheet->tabText(0), QString()) << "no caption";
      continue;
    }
    const expected::Place& place = control.place;
    // pos() counts from the parent widget, so the expected place is relative to whatever widget
    // holds the control.
    EXPECT_EQ(widget->pos(), QPoint(KnownPixelsX(place.x), KnownPixelsY(place.y)));
    // Width and height are optional in the table. Where one is absent the control takes a default,
    // and the check after these two asks just that neither side is zero.
    if (place.width) {
      EXPECT_EQ(widget->width(), KnownPixelsX(*place.width));
    }
    if (place.height) {
      EXPECT_EQ(widget->height(), KnownPixelsY(*place.height));
    }
    EXPECT_FALSE(widget->size().isEmpty()) << "a default size is a size";
  }
}

TEST_F(WindowLayout, ButtonsEntryAndListsCarryTheirTextsImagesAndLimits) {
  AddEntries(vars_);
  qtdisplay::WindowView& view = Open();

  for (const expected::Control& control : expected::Controls()) {
    SCOPED_TRACE(std::string(control.name));
    QWidget* widget = view.ControlWidget(control.number);
    ASSERT_NE(widget, nullptr);
    // The cast gives null for other kinds of widget, so the caption is compared for push buttons
    // alone. The expected text holds one byte per character, hence fromLatin1.
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      EXPECT_EQ(button->text(), QString::fromLatin1(control.text));
    }
    // SameTips answers just true or false, so the failure message spells out both texts the widget
    // really has.
    EXPECT_TRUE(expected::SameTips(control, widget->toolTip().toStdString(), widget->statusTip().toStdString()))
        << "tip \"" << widget->toolTip().toStdString() << "\", message \"" << widget->statusTip().toStdString() << "\"";
    // Base is the palette role behind entry text and list rows, unlike the Window role used for
    // the client area.
    if (control.background == expected::kWhite) {
      EXPECT_EQ(widget->palette().color(QPalette::Base), QColor(Qt::white));
    }
  }
  // The caption shows its mnemonic, but Alt+E is the window's to handle (it
  // presses the button on the window's thread): no shortcut of the button's.
  EXPECT_TRUE(Find<QPushButton>(view, BUTTON7)->shortcut().isEmpty());

  // The search runs from image to control: the first control naming the image must be a push
  // button with an icon of that size. Controls() is called once for each iterator, so it must
  // return the same container every time.
  for (const expected::ImageSize& image : expected::kButtonIcons) {
    SCOPED_TRACE(std::string(image.name));
    const auto control = std::find_if(expected::Controls().begin(), expected::Controls().end(),
                                      [&](const expected::Control& c) { return c.icon == image.name; });
    // Guards the dereference of the iterator that follows.
    ASSERT_NE(control, expected::Controls().end());
    auto* button = Find<QPushButton>(view, control->number);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->iconSize(), QSize(image.width, image.height));
  }

  auto* exact = Find<QCheckBox>(view, LOC_EXACT);
  ASSERT_NE(exact, nullptr);
  EXPECT_FALSE(exact->isChecked());

  auto* find = Find<QLineEdit>(view, LOC_FIND);
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find->maxLength(), 255) << "the picture s255: a text of up to 255 characters";

  auto* flat = Find<QComboBox>(view, LIST2);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->maxVisibleItems(), expected::ControlNumbered(LIST2).drop_rows);
  ASSERT_EQ(flat->count(), 7) << "every entry, folded or not";
  // Combo items count from 0, so item 4 is the fifth entry, the one the tree holds as record 5
  // under a folded branch.
  EXPECT_EQ(flat->itemText(4), QStringLiteral("Variables de Usuario"));
  // Qt makes the first item current when items are added to an empty combo box; -1 shows that this
  // choice was undone or prevented.
  EXPECT_EQ(flat->currentIndex(), -1);

  // The face the tree asks for, whichever face the machine has to draw it.
  auto* tree = Find<TreeList>(view, LIST1);
  ASSERT_NE(tree, nullptr);
  const expected::Font& font = *expected::ControlNumbered(LIST1).font;
  EXPECT_EQ(tree->font().families().value(0), QString::fromLatin1(font.face));
  EXPECT_EQ(tree->font().pointSize(), font.points);
  EXPECT_EQ(tree->font().bold(), font.bold);
  // The viewport, not the tree widget around it, lies under the mouse over the rows, so the cursor
  // is read there.
  const QCursor hand = tree->viewport()->cursor();
  EXPECT_EQ(hand.hotSpot(), QPoint(expected::kHandHotSpotX, expected::kHandHotSpotY));
  EXPECT_EQ(hand.pixmap().size(), QSize(expected::kHandCursor.width, expected::kHandCursor.height));
}

TEST_F(WindowLayout, TreeShowsLevelsFoldsColoursAndTipAndTellsScreenReaders) {
  AddEntries(vars_);
  qtdisplay::WindowView& view = Open();
  auto* tree = Find<TreeList>(view, LIST1);
  ASSERT_NE(tree, nullptr);
  // The counts are asserted before items are fetched, because an index past the end gives a null
  // item that the next line would dereference.
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  QTreeWidgetItem* admin = tree->topLevelItem(0);
  ASSERT_EQ(admin->childCount(), 3);
  QTreeWidgetItem* structures = admin->child(2);
  EXPECT_EQ(structures->text(0), QStringLiteral("Estructuras Administrativas"));
  EXPECT_TRUE(admin->isExpanded());
  EXPECT_FALSE(structures->isExpanded()) << "a negative level is a folded branch";
  EXPECT_EQ(structures->child(0)->text(0), QStringLiteral("Variables de Usuario"));
  // Records count from 1 across all entries, whatever their depth in the tree.
  EXPECT_EQ(TreeList::RecordOf(structures->child(0)), 5);

  // The colours are kept as item data under the delegate's own roles, so normal and selected rows
  // can differ for each item.
  EXPECT_EQ(admin->data(0, qtdisplay::kNormalForegroundRole).value<QColor>(), QColor(0, 0, 0x80));
  EXPECT_EQ(admin->data(0, qtdisplay::kSelectedBackgroundRole).value<QColor>(), QColor(0, 0, 0x40));
  EXPECT_FALSE(admin->data(0, qtdisplay::kNormalBackgroundRole).isValid()) << "-1 keeps the list's own colour";
  EXPECT_EQ(admin->toolTip(0), QStringLiteral("Nombre del Procedimiento"));
  EXPECT_EQ(tree->currentItem(), nullptr) << "the list never selects a row by itself";
  EXPECT_EQ(tree->SelectedItem(), nullptr);

  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tree);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Nombre del Procedimiento"));
  int seen = 0;
  // Rows are recognised by name, not by index, since the list may have other accessible children
  // and some may be null.
  for (int i = 0; i < list->childCount(); ++i) {
    QAccessibleInterface* cell = list->child(i);
    if (!cell) continue;
    const QString name = cell->text(QAccessible::Name);
    if (name == QStringLiteral("Estructuras Administrativas")) {
      ++seen;
      // The description joins the level and the fold state. A branch at level 2 that is folded
      // reads as here, while a leaf gives its level alone.
      EXPECT_EQ(cell->text(QAccessible::Description), QStringLiteral("Nivel 2, contraído"));
      EXPECT_TRUE(cell->state().expandable);
      EXPECT_FALSE(cell->state().expanded);
    } else if (name == QStringLiteral("Administracion")) {
      ++seen;
      EXPECT_EQ(cell->text(QAccessible::Description), QStringLiteral("Nivel 1, expandido"));
      EXPECT_TRUE(cell->state().expanded);
    } else if (name == QStringLiteral("Formatos Generales")) {
      ++seen;
      EXPECT_EQ(cell->text(QAccessible::Description), QStringLiteral("Nivel 2"));
      EXPECT_FALSE(cell->state().expandable);
    }
  }
  // One folded branch, one open branch and one leaf. Without this count the test would pass when
  // no name matched and none of the checks in the loop ran.
  EXPECT_EQ(seen, 3) << "the rows are among the list's accessible children";
}

}  // namespace
}  // namespace qttest
