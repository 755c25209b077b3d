#pragma once
// What a screen reader finds of a sheet's tab bar: the bar and one page tab
// per tab, named as the tab bar names them (QTabBar::accessibleTabName) and
// pressed to make their page the current one. Qt's own tabs report the
// current one as having the focus whether or not the bar has it, so a reader
// would find two objects with the focus: the tab and the control that really
// has it. These report it only while the bar has it. GUI thread.

#include <vector>

#include <QAccessibleWidget>

class QTabBar;

namespace qtdisplay {

// Makes the interfaces below the ones of every SheetTabBar (SheetView.h);
// on the GUI thread, before a sheet is shown. Any later call does nothing.
void InstallSheetAccessibility();

class SheetTabBarAccessible final : public QAccessibleWidget {
 public:
  explicit SheetTabBarAccessible(QTabBar* bar);
  ~SheetTabBarAccessible() override;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;
  QString text(QAccessible::Text t) const override;

  QTabBar* Bar() const;

 private:
  mutable std::vector<QAccessible::Id> tabs_;  // registered interfaces of the tabs, by index
};

}  // namespace qtdisplay
