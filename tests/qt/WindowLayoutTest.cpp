// The tree-like window as the display draws it: places from dialog units,
// fonts, colours, images, limits, tips and accessible names.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "MiniTree.h"
#include "QtTestSupport.h"
#include "display/qt/Fonts.h"
#include "display/qt/RowDelegate.h"
#include "display/qt/TreeList.h"

namespace qttest {
namespace {

using qtdisplay::DialogUnits;
using qtdisplay::TreeList;

class WindowLayout : public QtDisplayTest {};

TEST_F(WindowLayout, ControlsStandAtTheirPlacesInTheWindowFontsDialogUnits) {
  AddEntries(vars_);
  qtdisplay::WindowView& view = Open();
  const DialogUnits units(qtdisplay::ToQFont(runtime::Font{"MS Sans Serif", 8, 400}));
  EXPECT_EQ(view.Units().BaseWidth(), units.BaseWidth());
  EXPECT_EQ(view.Units().BaseHeight(), units.BaseHeight());
  EXPECT_TRUE(view.isVisible());
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Administracion"));
  EXPECT_FALSE(view.windowIcon().isNull());
  EXPECT_EQ(view.Client()->size(), units.ToPixels(224, 372));
  EXPECT_EQ(view.Client()->palette().color(QPalette::Window), QColor(200, 222, 227));

  struct Place {
    int control, x, y, width, height;
  } const places[] = {
      {kButton1, 3, 54, 216, 14}, {kList1, 4, 68, 215, 300}, {kSheet1, 4, 4, 215, 48},
      {kFind, 7, 19, 14, 10},     {kList2, 24, 19, 173, 10}, {kExpand, 98, 33, 62, 15},
      {kCollapse, 25, 33, 62, 15}, {kHide, 171, 33, 33, 15},
  };
  for (const Place& place : places) {
    QWidget* widget = view.ControlWidget(place.control);
    ASSERT_NE(widget, nullptr) << place.control;
    EXPECT_EQ(widget->geometry(), units.ToPixels(place.x, place.y, place.width, place.height)) << place.control;
    EXPECT_TRUE(widget->isVisible()) << place.control;
  }
  // The check box without a size takes the default one, at its own place.
  EXPECT_EQ(view.ControlWidget(kExact)->pos(), QPoint(units.ToPixelsX(199), units.ToPixelsY(19)));

  auto* sheet = Find<QTabWidget>(view, kSheet1);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->count(), 1);
  EXPECT_EQ(sheet->tabText(0), QString());
}

TEST_F(WindowLayout, ButtonsEntryAndListsCarryTheirTextsImagesAndLimits) {
  AddEntries(vars_);
  qtdisplay::WindowView& view = Open();

  auto* expand = Find<QPushButton>(view, kExpand);
  auto* collapse = Find<QPushButton>(view, kCollapse);
  auto* hide = Find<QPushButton>(view, kHide);
  ASSERT_TRUE(expand && collapse && hide);
  EXPECT_EQ(expand->text(), QStringLiteral("&Expandir Todo"));
  EXPECT_EQ(expand->shortcut(), QKeySequence(QStringLiteral("Alt+E")));
  EXPECT_EQ(expand->iconSize(), QSize(20, 20));
  EXPECT_FALSE(expand->icon().isNull());
  EXPECT_EQ(collapse->iconSize(), QSize(20, 20));
  EXPECT_EQ(hide->iconSize(), QSize(20, 17));
  EXPECT_EQ(hide->text(), QString());
  EXPECT_EQ(hide->toolTip(), QStringLiteral("Ocultar"));
  EXPECT_EQ(hide->statusTip(), QStringLiteral("Ocultar"));

  auto* exact = Find<QCheckBox>(view, kExact);
  ASSERT_NE(exact, nullptr);
  EXPECT_EQ(exact->toolTip(), QStringLiteral("Exactamente"));
  EXPECT_EQ(exact->statusTip(), QStringLiteral("Buscar Exactamente"));
  EXPECT_FALSE(exact->isChecked());

  auto* find = Find<QLineEdit>(view, kFind);
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find->maxLength(), 255);
  EXPECT_EQ(find->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(find->toolTip(), QStringLiteral("Buscar"));

  auto* flat = Find<QComboBox>(view, kList2);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->maxVisibleItems(), 35);
  ASSERT_EQ(flat->count(), 7) << "every entry, folded or not";
  EXPECT_EQ(flat->itemText(4), QStringLiteral("Variables de Usuario"));
  EXPECT_EQ(flat->currentIndex(), -1);

  auto* tree = Find<TreeList>(view, kList1);
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(QFontInfo(tree->font()).bold());
  EXPECT_TRUE(qtdisplay::FaceCandidates("Arial").contains(QFontInfo(tree->font()).family()) ||
              QFontInfo(tree->font()).family() == tree->font().families().value(0))
      << QFontInfo(tree->font()).family().toStdString();
  EXPECT_EQ(tree->palette().color(QPalette::Base), QColor(Qt::white));
  const QCursor hand = tree->viewport()->cursor();
  EXPECT_EQ(hand.hotSpot(), QPoint(13, 3));
  EXPECT_EQ(hand.pixmap().size(), QSize(32, 32));
}

TEST_F(WindowLayout, TreeShowsLevelsFoldsColoursAndTipAndTellsScreenReaders) {
  AddEntries(vars_);
  qtdisplay::WindowView& view = Open();
  auto* tree = Find<TreeList>(view, kList1);
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  QTreeWidgetItem* admin = tree->topLevelItem(0);
  ASSERT_EQ(admin->childCount(), 3);
  QTreeWidgetItem* structures = admin->child(2);
  EXPECT_EQ(structures->text(0), QStringLiteral("Estructuras Administrativas"));
  EXPECT_TRUE(admin->isExpanded());
  EXPECT_FALSE(structures->isExpanded()) << "a negative level is a folded branch";
  EXPECT_EQ(structures->child(0)->text(0), QStringLiteral("Variables de Usuario"));
  EXPECT_EQ(TreeList::RecordOf(structures->child(0)), 5);

  EXPECT_EQ(admin->data(0, qtdisplay::kNormalForegroundRole).value<QColor>(), QColor(0, 0, 0x80));
  EXPECT_EQ(admin->data(0, qtdisplay::kSelectedBackgroundRole).value<QColor>(), QColor(0, 0, 0x40));
  EXPECT_FALSE(admin->data(0, qtdisplay::kNormalBackgroundRole).isValid()) << "-1 keeps the list's own colour";
  EXPECT_EQ(admin->toolTip(0), QStringLiteral("Nombre del Procedimiento"));
  EXPECT_EQ(tree->currentItem(), nullptr) << "the list never selects a row by itself";

  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tree);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Nombre del Procedimiento"));
  int seen = 0;
  for (int i = 0; i < list->childCount(); ++i) {
    QAccessibleInterface* cell = list->child(i);
    if (!cell) continue;
    const QString name = cell->text(QAccessible::Name);
    if (name == QStringLiteral("Estructuras Administrativas")) {
      ++seen;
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
  EXPECT_EQ(seen, 3) << "the rows are among the list's accessible children";

  // Every control has a name a screen reader can say.
  const std::pair<int, const char*> names[] = {
      {kButton1, "Definidos por Usuario"}, {kExpand, "Expandir Todo"}, {kCollapse, "Contraer Todo"},
      {kHide, "Ocultar"},                  {kExact, "Exactamente"},    {kFind, "Buscar"},
      {kList2, "LIST2"},
  };
  for (const auto& [control, name] : names) {
    EXPECT_EQ(view.ControlWidget(control)->accessibleName(), QString::fromUtf8(name)) << control;
  }
}

}  // namespace
}  // namespace qttest
