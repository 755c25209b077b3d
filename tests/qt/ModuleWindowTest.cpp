// The module's own tree window on the Qt display, driven through its widgets
// as a person drives it: each doing reaches the module, and the module's
// answer shows in the widgets.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "ModuleSupport.h"
#include "display/qt/TreeList.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/kvb40/SecurityDefinition.h"
#include "siblings/kvb40/SecurityStore.h"
#include "tavrix/module/Interface.h"
#include "tavrix/treewindow/Controls.h"
#include "tests/tavrix/ExpectedTreeWindow.h"

namespace qttest {
namespace {

using qtdisplay::TreeList;

// Sends mouse and key events to the widgets of a tree window whose module runs on a runtime thread
// of its own, then checks the widgets, the published snapshots and the security store. Input goes
// in on the GUI side, and Settle() has to follow before anything is read, because it waits for the
// runtime threads and then shows the snapshots they published. The fixture adds lookups for the
// tree and its rows, and a derived fixture swaps in a security database in a temporary folder, so
// that a right saved in one window can be seen in the next tree.
class ModuleWindow : public ModuleTest {
 protected:
  TreeList* Tree(qtdisplay::WindowView& view) { return Find<TreeList>(view, tavrix::LIST1); }
  // The search goes down into folded branches too, so a row can be found before it is on the
  // screen. The first of several equal captions wins, and null means there is none.
  static QTreeWidgetItem* ItemNamed(TreeList* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }
  void DoubleClick(qtdisplay::WindowView& view, TreeList* tree, QTreeWidgetItem* item) {
    // The item's rectangle is in viewport coordinates while the event goes to the whole window,
    // hence the mapping. The row's branches must be open, since a row inside a folded branch has
    // no rectangle to hit.
    const QPoint at = tree->viewport()->mapTo(&view, tree->visualItemRect(item).center());
    QTest::mouseDClick(view.windowHandle(), Qt::LeftButton, {}, at);
    Settle();
  }
};

TEST_F(ModuleWindow, OpensFoldedInTheWindowsFaceWithEveryEntryInTheDropDown) {
  qtdisplay::WindowView& view = OpenModuleTree();
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Administracion"));
  // The face asked for, whichever face the machine has to draw it.
  const QFont face = view.Client()->font();
  EXPECT_EQ(face.families().value(0), QString::fromLatin1(tavrix::expected::kFont.face));
  EXPECT_EQ(face.pointSize(), tavrix::expected::kFont.points);
  EXPECT_FALSE(face.bold());
  TreeList* tree = Tree(view);
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Administracion"));
  EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Ayuda"));
  EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());
  // The expected count comes from the tree's own snapshot, so the test does not depend on how many
  // entries the menu has.
  const int rows = static_cast<int>(view.Snapshot()->Find(tavrix::LIST1)->rows->size());
  EXPECT_EQ(Find<QComboBox>(view, tavrix::LIST2)->count(), rows);
}

TEST_F(ModuleWindow, TypedSearchFindsTheEntryAndTheEntryShowsItsCaption) {
  qtdisplay::WindowView& view = OpenModuleTree();
  auto* find = Find<QLineEdit>(view, tavrix::LOC_FIND);
  find->setFocus();
  // Typed in lower case although the caption has "Patron", so the hit also shows that the search
  // ignores case.
  TypeText(find, QStringLiteral("patron"));
  QTest::keyClick(find, Qt::Key_Return);
  Settle();
  TreeList* tree = Tree(view);
  ASSERT_NE(tree->SelectedItem(), nullptr);
  EXPECT_EQ(tree->SelectedItem()->text(0), QStringLiteral("Creacion de Formatos Patron"));
  EXPECT_EQ(find->text(), QStringLiteral("Creacion de Formatos Patron"));
  // The hit is not one of the two top rows, which open folded, so an overlap with the viewport
  // means that its branch was opened and the row scrolled into view.
  EXPECT_TRUE(tree->viewport()->rect().intersects(tree->visualItemRect(tree->SelectedItem())));
}

TEST_F(ModuleWindow, EverySearchHitPutsTheFocusInTheTreeWhereverThePersonPutItBefore) {
  qtdisplay::WindowView& view = OpenModuleTree();
  // hasFocus() is true only in the active window, so without this the focus checks below would
  // fail whatever the module did.
  ASSERT_TRUE(Activate(&view));
  auto* find = Find<QLineEdit>(view, tavrix::LOC_FIND);
  TreeList* tree = Tree(view);
  // A click into the find field, the text typed anew when there is one, and Enter.
  auto search = [&](const QString& text) {
    QTest::mouseClick(find, Qt::LeftButton);
    // A failed ASSERT leaves only this lambda; the test itself goes on with its next line.
    ASSERT_TRUE(find->hasFocus());
    Settle();
    EXPECT_EQ(view.Snapshot()->focus, tavrix::LOC_FIND) << "the window knows where the person put it";
    if (!text.isEmpty()) {
      // The field may still show the caption of the last hit. Selecting it makes the typed text
      // replace it instead of being added to it.
      find->selectAll();
      TypeText(find, text);
    }
    QTest::keyClick(find, Qt::Key_Return);
    Settle();
  };
  // With nothing selected this is a null string, so a missed search fails the comparison instead
  // of dereferencing null.
  auto hit = [&] { return tree->SelectedItem() ? tree->SelectedItem()->text(0) : QString(); };

  search(QStringLiteral("Formatos"));
  EXPECT_EQ(hit(), QStringLiteral("Formatos Generales"));
  EXPECT_TRUE(tree->hasFocus());
  search(QStringLiteral("Formatos"));  // the next hit
  EXPECT_EQ(hit(), QStringLiteral("Creacion de Formatos Patron"));
  EXPECT_TRUE(tree->hasFocus()) << "a second hit leaves the focus in the find field";

  // The find field shows the caption found, which has no match below it: the
  // question, and Yes searches again from the first row.
  search(QString());
  QMessageBox* box = display_.MessageBoxOver(view.Id());
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
  Settle();
  // Starting again from the first row, the search comes round to the entry it left, so the caption
  // stays the same.
  EXPECT_EQ(hit(), QStringLiteral("Creacion de Formatos Patron"));
  // Closing the box has to make the tree's window active again, which may take a few rounds of GUI
  // events, so the focus is waited for here.
  EXPECT_TRUE(WaitUntil([&] { return tree->hasFocus(); })) << "focus in " << QApplication::focusWidget();
  EXPECT_EQ(view.focusWidget(), tree);
}

TEST_F(ModuleWindow, ADoubleClickOnAnEntryOpensItsProceduresOwnWindow) {
  qtdisplay::WindowView& view = OpenModuleTree();
  // The row clicked below lies inside a branch that opens folded; unfolding everything gives it a
  // place on the screen.
  QTest::mouseClick(Find<QPushButton>(view, tavrix::BUTTON7), Qt::LeftButton);  // Expandir Todo
  Settle();
  TreeList* tree = Tree(view);
  QTreeWidgetItem* formats = ItemNamed(tree, QStringLiteral("Formatos Generales"));
  ASSERT_NE(formats, nullptr);
  EXPECT_TRUE(formats->parent()->isExpanded());
  const std::size_t before = display_.Views().size();
  DoubleClick(view, tree, formats);
  ASSERT_EQ(display_.Views().size(), before + 1) << "the started procedure's window";
  qtdisplay::WindowView* launched = display_.Views().back();
  EXPECT_NE(launched->Snapshot()->thread, tree_thread_) << "on a thread of its own";
  EXPECT_TRUE(launched->isVisible());
  // Items are compared by pointer, so the tree must also have kept its row objects through the
  // launch.
  EXPECT_EQ(tree->SelectedItem(), formats) << "the launched row stays selected";
  EXPECT_TRUE(formats->isSelected());
}

TEST_F(ModuleWindow, AltF12AsksTheSecurityQuestionAndCancelLeavesIt) {
  qtdisplay::WindowView& view = OpenModuleTree();
  QTest::keyClick(Tree(view), Qt::Key_F12, Qt::AltModifier);
  Settle();
  QMessageBox* box = display_.MessageBoxOver(view.Id());
  ASSERT_NE(box, nullptr);
  // The 2.1 is the suite_version from ModuleSettings(), carried through the shared values into the
  // module's title.
  EXPECT_EQ(box->windowTitle(), QStringLiteral("TAVRIX VERSION 2.1"));
  EXPECT_EQ(box->text().count(QLatin1Char('\n')), 2) << "three lines";
  EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
  const std::size_t before = display_.Views().size();
  QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
  Settle();
  EXPECT_EQ(display_.MessageBoxOver(view.Id()), nullptr);
  EXPECT_EQ(display_.Views().size(), before) << "Cancel opens no security definition";
}

// The administrator's loop on the desktop: Alt+F12 on the tree, a button
// marked hidden for the group in the security definition and saved to the
// database the services answer from; the next tree hides it.
class SecurityModuleWindow : public ModuleWindow {
 protected:
  void SetUp() override {
    ModuleWindow::SetUp();
    // The random number keeps runs that share the temporary directory out of each other's
    // database.
    folder_ = std::filesystem::temp_directory_path() / ("tavrix-qt-security-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder_);
    hostkit::Settings settings = ModuleSettings();
    std::string error;
    settings.security_db = kvb40::StoreLocator::Parse((folder_ / "security.db").string(), error);
    ASSERT_TRUE(settings.security_db.has_value()) << error;
    auto database = kvb40::OpenSecurityStore(*settings.security_db, kvb40::Making::Yes, error);
    ASSERT_NE(database, nullptr) << error;
    ASSERT_EQ(database->Write([](kvb40::SecurityWriter& writer) {
      writer.AddUser("ANA", "ADM");
      writer.Grant("TAVRIX", kvb40::Grantee::Group, "ADM", kvb40::kEveryProcedure);
    }),
              "");
    // These settings replace the ones the base SetUp applied, and must be in force before a tree
    // opens and reads its rights.
    ASSERT_EQ(hostkit::ApplySettings(settings), std::nullopt);
  }
  void TearDown() override {
    // The order matters: the base ends the windows' threads first, then the settings let go of the
    // database, and only then is its folder removed.
    ModuleWindow::TearDown();
    module_host_.ApplySettings();  // the answers from the options again, the file let go
    std::filesystem::remove_all(folder_);
  }
  // Null until the window has a view with a snapshot, so it can be polled while the window is
  // still opening.
  qtdisplay::WindowView* SecurityDefinition() {
    for (qtdisplay::WindowView* view : display_.Views()) {
      if (view->Snapshot() && view->Snapshot()->name == kvb40::kSecurityDefinitionName) return view;
    }
    return nullptr;
  }
  // Turns a control's name into the number that Find() takes. The name must exist in the window,
  // because the result is dereferenced unchecked.
  static int Number(qtdisplay::WindowView& view, const char* name) {
    return view.Snapshot()->Find(std::string_view(name))->number;
  }
  void Click(qtdisplay::WindowView& view, const char* button) {
    QTest::mouseClick(Find<QPushButton>(view, Number(view, button)), Qt::LeftButton);
    Settle();
  }
  std::filesystem::path folder_;
};

TEST_F(SecurityModuleWindow, AButtonHiddenForTheGroupAndSavedIsHiddenInTheNextTree) {
  qtdisplay::WindowView& first = OpenModuleTree();
  EXPECT_TRUE(Find<QPushButton>(first, tavrix::BUTTON4)->isVisible());
  QTest::keyClick(Tree(first), Qt::Key_F12, Qt::AltModifier);
  Settle();
  QMessageBox* box = display_.MessageBoxOver(first.Id());
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
  // Settling in each round matters, as a new window's view appears only once its snapshot has been
  // flushed.
  ASSERT_TRUE(WaitUntil([&] {
    Settle();
    return SecurityDefinition() != nullptr;
  }));
  qtdisplay::WindowView& security = *SecurityDefinition();
  EXPECT_TRUE(security.isVisible());
  for (const char* button : {kvb40::kHiddenButton, kvb40::kSaveButton}) {
    EXPECT_TRUE(Find<QPushButton>(security, Number(security, button))->isEnabled()) << button;
  }
  TreeList* rights = Find<TreeList>(security, Number(security, kvb40::kRightsList));
  // The caption holds both the control and its current right, so it changes with the right and the
  // row is looked up anew by its new text after each step.
  QTreeWidgetItem* row = ItemNamed(rights, QStringLiteral("?Button4: normal"));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->data(0, Qt::AccessibleDescriptionRole).toString(), QString()) << "a flat list's row has no level";
  QTest::mouseClick(security.windowHandle(), Qt::LeftButton, {},
                    rights->viewport()->mapTo(&security, rights->visualItemRect(row).center()));
  Settle();
  Click(security, kvb40::kHiddenButton);
  EXPECT_NE(ItemNamed(rights, QStringLiteral("?Button4: oculto *")), nullptr) << "marked, not saved yet";
  EXPECT_EQ(kvb40::LEERSCC("TAVRIX", "TavRIX:TreeApp", "?BUTTON4", "ADM"), "  ") << "nothing written before the save";
  Click(security, kvb40::kSaveButton);
  const std::optional<kvb40::SecurityDefinitionView> read = kvb40::ReadSecurityDefinition(*security.Snapshot());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, "Guardado: 1 cambio; la lectura de derechos pasa a \"1\"");
  EXPECT_EQ(Find<QLabel>(security, Number(security, kvb40::kStatusLine))->text(),
            QString::fromLatin1(read->status.c_str()));
  EXPECT_NE(ItemNamed(rights, QStringLiteral("?Button4: oculto")), nullptr);
  EXPECT_EQ(kvb40::LEERSCC("TAVRIX", "TavRIX:TreeApp", "?BUTTON4", "ADM"), "1 ");
  // The id is copied now because the view is gone once the window closes; after that, neither
  // security nor its widgets may be used.
  const std::uint64_t id = security.Id();
  Click(security, kvb40::kCancelButton);
  ASSERT_TRUE(WaitUntil([&] {
    Settle();
    return display_.View(id) == nullptr;
  }));
  qtdisplay::WindowView& next = OpenModuleTree();
  EXPECT_FALSE(Find<QPushButton>(next, tavrix::BUTTON4)->isVisible()) << "the next tree reads the saved right";
  // Another button still showing proves that only the marked one was hidden.
  EXPECT_TRUE(Find<QPushButton>(next, tavrix::BUTTON7)->isVisible());
}

TEST_F(ModuleWindow, FoldingAndResizingShowTheModulesAnswer) {
  qtdisplay::WindowView& view = OpenModuleTree();
  TreeList* tree = Tree(view);
  QTreeWidgetItem* admin = tree->topLevelItem(0);
  const QRect row = tree->visualItemRect(admin);
  // Half an indentation to the left of the row's rectangle lies the branch's fold mark; a click on
  // the caption itself would only select the row.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    QPoint(row.left() - tree->indentation() / 2, row.center().y()));
  Settle();
  EXPECT_TRUE(admin->isExpanded());
  const auto& rows = *view.Snapshot()->Find(tavrix::LIST1)->rows;
  // The sign of a level tells folded from open: a folded entry is negative, so the click must have
  // turned the module's value positive.
  EXPECT_GT(rows.front().level, 0) << "unfolded in the menu queue";

  const qtdisplay::DialogUnits& units = view.Units();
  // The window opens at 224 by 372 units, so 30 and 40 more make 254 by 412. With base units of 7
  // by 13, for example, the width is 392 + 53 = 445 pixels, and 445 * 4 / 7 = 254.3 gives 254
  // again.
  view.resize(view.size() + QSize(units.ToPixelsX(30), units.ToPixelsY(40)));
  Settle();
  EXPECT_EQ(view.Snapshot()->width, 254);
  EXPECT_EQ(view.Snapshot()->height, 412);
  // The list keeps its corner at 4, 68 and fixed margins to the window's size, here 245 by 323
  // units.
  EXPECT_EQ(tree->geometry(), units.ToPixels(4, 68, 254 - 9, 412 - 89)) << "the tree follows the window";
}

TEST_F(ModuleWindow, OcultarHidesTheTreeAndEvent99999BringsItBack) {
  qtdisplay::WindowView& view = OpenModuleTree();
  QTest::mouseClick(Find<QPushButton>(view, tavrix::BUTTON4), Qt::LeftButton);
  Settle();
  // Hidden, not closed: the view lives on, which is why the same reference can be checked again
  // after the event.
  EXPECT_FALSE(view.isVisible());
  runtime::Post(tavrix::kShowTreeEvent, 0, tree_thread_);
  Settle();
  EXPECT_TRUE(view.isVisible());
}

}  // namespace
}  // namespace qttest
