// What a screen reader finds in the tree window and hears from it, through
// Qt's accessibility interfaces: every control's name, a fold as the branch's
// state change, and the focus in one place only.

#include <gtest/gtest.h>

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <functional>
#include <utility>

#include "MiniTree.h"
#include "QtTestSupport.h"
#include "display/qt/ControlView.h"
#include "display/qt/TreeList.h"

namespace qttest {
namespace {

using Names = std::vector<std::string>;  // UTF-8, so that a failure shows them

// What the screen reader was told since the last Take(): one line per event
// of the kinds it acts on, "focus NAME" or "expanded NAME" / "collapsed NAME"
// for a state change of a branch.
class Heard {
 public:
  Heard() {
    instance_ = this;
    QAccessible::installUpdateHandler(&Heard::Record);
  }
  ~Heard() {
    QAccessible::installUpdateHandler(nullptr);
    instance_ = nullptr;
  }
  Names Take() { return std::exchange(lines_, {}); }

 private:
  static void Record(QAccessibleEvent* event) {
    QAccessibleInterface* about = event->accessibleInterface();
    if (!instance_ || !about) return;
    const QString name = about->text(QAccessible::Name);
    if (event->type() == QAccessible::Focus) {
      instance_->lines_.push_back("focus " + name.toStdString());
    } else if (event->type() == QAccessible::StateChanged) {
      const QAccessible::State changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
      if (changed.expanded) {
        instance_->lines_.push_back((about->state().expanded ? "expanded " : "collapsed ") + name.toStdString());
      }
    }
  }
  static inline Heard* instance_ = nullptr;
  Names lines_;
};

class Accessibility : public KnownFaceTest {
 protected:
  // Qt tells a screen reader anything only while one listens; the platform is
  // told that one does.
  void SetUp() override {
    KnownFaceTest::SetUp();
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
  }
  void TearDown() override {
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    KnownFaceTest::TearDown();
  }

  qtdisplay::WindowView& OpenTree() {
    AddEntries(vars_);
    qtdisplay::WindowView& view = Open(MiniTree(vars_));
    EXPECT_TRUE(Activate(&view));
    return view;
  }
  static QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
  // The name of every object under `root` (itself included) that `wanted` picks.
  static Names Where(QAccessibleInterface* root, const std::function<bool(QAccessibleInterface*)>& wanted) {
    Names names;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* at) {
      if (!at) return;
      if (wanted(at)) names.push_back(at->text(QAccessible::Name).toStdString());
      for (int i = 0; i < at->childCount(); ++i) walk(at->child(i));
    };
    walk(root);
    return names;
  }
  static Names Focused(qtdisplay::WindowView& view) {
    return Where(Of(&view), [](QAccessibleInterface* at) { return at->state().focused; });
  }
  void ClickTheBoxOf(qtdisplay::TreeList* tree, std::int32_t record) {
    const QRect row = tree->visualItemRect(tree->ItemOf(record));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      QPoint(row.left() - tree->indentation() / 2, row.center().y()));
    Settle();
  }
};

TEST_F(Accessibility, EveryControlHasANameThatSaysWhatItIs) {
  qtdisplay::WindowView& view = OpenTree();
  const std::pair<int, const char*> names[] = {
      {BUTTON1, "Definidos por Usuario"},
      {LIST1, "Nombre del Procedimiento"},
      {SHEET1, "Búsqueda de procedimientos"},
      {LOC_EXACT, "Exactamente"},
      {LOC_FIND, "Buscar"},
      {LIST2, "Lista de procedimientos"},
      {BUTTON7, "Expandir Todo"},
      {BUTTON8, "Contraer Todo"},
      {BUTTON4, "Ocultar"},
  };
  for (const auto& [control, name] : names) {
    SCOPED_TRACE(control);
    QAccessibleInterface* found = Of(view.ControlWidget(control));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->text(QAccessible::Name), QString::fromUtf8(name));
  }
  // The sheet's one tab has no caption; the reader finds it in the tab bar.
  QTabBar* bar = Find<QTabWidget>(view, SHEET1)->tabBar();
  EXPECT_EQ(Where(Of(bar), [](QAccessibleInterface* at) { return at->role() == QAccessible::PageTab; }),
            (Names{"Buscar en el árbol"}));

  // No object of the window is called by a name of the description's.
  const Names internal = Where(Of(&view), [](QAccessibleInterface* at) {
    const QString name = at->text(QAccessible::Name);
    return name.contains(QStringLiteral("SHEET")) || name.contains(QStringLiteral("TAB1")) ||
           name.contains(QStringLiteral("LIST")) || name.contains(QStringLiteral("BUTTON"));
  });
  EXPECT_EQ(internal, Names{});

  // A control with nothing to say is called by its kind.
  runtime::ControlSnapshot bare;
  bare.kind = runtime::ControlKind::DropList;
  bare.name = "?LIST9";
  EXPECT_EQ(qtdisplay::ControlView::AccessibleName(bare), QStringLiteral("Lista desplegable"));
}

TEST_F(Accessibility, FoldingAndUnfoldingABranchIsHeardAsItsStateChange) {
  qtdisplay::WindowView& view = OpenTree();
  auto* tree = Find<qtdisplay::TreeList>(view, LIST1);
  Heard heard;
  // What the reader hears of the folds, not of the focus that the clicks move.
  auto folds = [&heard] {
    Names lines = heard.Take();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.rfind("focus ", 0) == 0; }),
                lines.end());
    return lines;
  };
  ClickTheBoxOf(tree, 4);  // Estructuras Administrativas, folded
  ClickTheBoxOf(tree, 1);  // Administracion, open
  EXPECT_EQ(folds(), (Names{"expanded Estructuras Administrativas", "collapsed Administracion"}));
  // The window's own unfolding too (Expandir Todo).
  QTest::mouseClick(Find<QPushButton>(view, BUTTON7), Qt::LeftButton);
  Settle();
  EXPECT_EQ(folds(), (Names{"expanded Administracion"}));
}

TEST_F(Accessibility, OnlyWhereTheFocusIsReportsIt) {
  qtdisplay::WindowView& view = OpenTree();
  auto* find = Find<QLineEdit>(view, LOC_FIND);
  auto* tree = Find<qtdisplay::TreeList>(view, LIST1);
  QTest::mouseClick(find, Qt::LeftButton);
  Settle();
  EXPECT_EQ(Focused(view), (Names{"Buscar"})) << "neither the sheet's tab nor a row of the tree";

  // A search hit: the reader hears the tree take the focus, then the row found.
  Heard heard;
  TypeText(find, QStringLiteral("Formatos"));
  QTest::keyClick(find, Qt::Key_Return);
  Settle();
  ASSERT_TRUE(WaitUntil([&] { return tree->currentItem() != nullptr; }));
  EXPECT_EQ(heard.Take(), (Names{"focus Nombre del Procedimiento", "focus Formatos Generales"}));
  EXPECT_EQ(Focused(view), (Names{"Nombre del Procedimiento", "Formatos Generales"}));

  // Back in the find field, the row found stays selected but claims no focus.
  QTest::mouseClick(find, Qt::LeftButton);
  Settle();
  EXPECT_EQ(heard.Take(), (Names{"focus Buscar"}));
  EXPECT_EQ(Focused(view), (Names{"Buscar"}));
  EXPECT_TRUE(tree->ItemOf(2)->isSelected());
}

}  // namespace
}  // namespace qttest
