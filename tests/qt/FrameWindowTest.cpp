// The suite's frame on thread 1: its buttons start and show trees, and its
// pane lists what thread 1 hears, without ever blocking Qt.

#include "apps/suite/gui/FrameWindow.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "ModuleSupport.h"
#include "tavrix/treewindow/Controls.h"

namespace qttest {
namespace {

class FrameWindowTest : public ModuleTest {
 protected:
  QStringList Notices(const suite::FrameWindow& frame) const {
    QStringList lines;
    for (int i = 0; i < frame.Notices()->count(); ++i) lines << frame.Notices()->item(i)->text();
    return lines;
  }
};

TEST_F(FrameWindowTest, AdministracionOpensTreesAndMostrarArbolBringsAHiddenOneBack) {
  suite::FrameWindow frame(module_host_);
  frame.show();
  QTest::mouseClick(frame.AdministrationButton(), Qt::LeftButton);
  Settle();
  ASSERT_EQ(frame.TreeThreads().size(), 1u);
  const runtime::ThreadNumber first = *frame.TreeThreads().begin();
  ASSERT_TRUE(WaitUntil([&] { return frame.Notices()->count() == 1; }));
  EXPECT_EQ(Notices(frame), QStringList{QStringLiteral("1: se abrió un árbol en el hilo %1").arg(first)});
  qtdisplay::WindowView* tree = ViewOf(first);
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->isVisible());

  // "Ocultar" on the tree: it hides itself and tells thread 1.
  QTest::mouseClick(qobject_cast<QPushButton*>(tree->ControlWidget(tavrix::BUTTON4)), Qt::LeftButton);
  Settle();
  EXPECT_FALSE(tree->isVisible());
  ASSERT_TRUE(WaitUntil([&] { return frame.Notices()->count() == 2; }));
  EXPECT_EQ(Notices(frame).back(),
            QStringLiteral("2: el árbol del hilo %1 se ocultó; no inició ningún hilo").arg(first));

  QTest::mouseClick(frame.ShowTreeButton(), Qt::LeftButton);
  Settle();
  EXPECT_TRUE(tree->isVisible());

  // Each press opens one more tree, on a thread of its own.
  QTest::mouseClick(frame.AdministrationButton(), Qt::LeftButton);
  Settle();
  EXPECT_EQ(frame.TreeThreads().size(), 2u);
  ASSERT_TRUE(WaitUntil([&] { return frame.Notices()->count() == 3; }));
  EXPECT_TRUE(Notices(frame).back().startsWith(QStringLiteral("1: se abrió un árbol en el hilo ")));
}

}  // namespace
}  // namespace qttest
