#pragma once
// A sheet and its tabs. The sheet is a tab widget; each tab adds a page to it
// and names it. Controls on a tab stay children of the window's client area,
// at their own places, and the window shows them while their tab is the
// current one. GUI thread.

#include <QTabBar>
#include <QTabWidget>

#include "display/qt/ControlView.h"

namespace qtdisplay {

// The tab bar of a sheet, of a class of its own so that screen readers get
// its own accessible interface (SheetAccessible.h).
class SheetTabBar final : public QTabBar {
  Q_OBJECT
 public:
  explicit SheetTabBar(QWidget* parent);
};

// A tab widget with a SheetTabBar.
class SheetTabs final : public QTabWidget {
  Q_OBJECT
 public:
  explicit SheetTabs(QWidget* parent);
};

class SheetView final : public ControlView {
 public:
  SheetView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client);
  QWidget* Widget() const override { return sheet_; }
  QTabWidget* Tabs() const { return sheet_; }

 protected:
  void ApplyKind(const runtime::ControlSnapshot&, const runtime::ControlSnapshot*,
                 const runtime::ControlChanges&) override {}

 private:
  QTabWidget* sheet_;  // owned by the window's client widget
};

class TabView final : public ControlView {
 public:
  TabView(ControlHost& host, const runtime::ControlSnapshot& control, SheetView& sheet);
  QWidget* Widget() const override { return page_; }
  bool Placed() const override { return false; }
  bool Current() const;

 protected:
  void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                 const runtime::ControlChanges& changes) override;

 private:
  SheetView& sheet_;
  QWidget* page_;  // owned by the sheet
};

}  // namespace qtdisplay
