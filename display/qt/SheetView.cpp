#include "display/qt/SheetView.h"

#include "display/qt/SheetAccessible.h"

namespace qtdisplay {

SheetTabBar::SheetTabBar(QWidget* parent) : QTabBar(parent) { InstallSheetAccessibility(); }

SheetTabs::SheetTabs(QWidget* parent) : QTabWidget(parent) { setTabBar(new SheetTabBar(this)); }

SheetView::SheetView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client)
    : ControlView(host, control.number), sheet_(new SheetTabs(client)) {}

TabView::TabView(ControlHost& host, const runtime::ControlSnapshot& control, SheetView& sheet)
    : ControlView(host, control.number), sheet_(sheet), page_(new QWidget) {
  sheet_.Tabs()->addTab(page_, QString());
}

bool TabView::Current() const { return sheet_.Tabs()->currentWidget() == page_; }

void TabView::ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot*,
                        const runtime::ControlChanges& changes) {
  // Only what changed: each of these lays the tab bar out again, and the
  // window sends a snapshot after every event.
  const int index = sheet_.Tabs()->indexOf(page_);
  if (changes.text) sheet_.Tabs()->setTabText(index, FromLatin1(now.text));
  if (changes.tip) sheet_.Tabs()->setTabToolTip(index, FromLatin1(now.tip));
  // The tab in the tab bar is what a screen reader finds, not the page.
  if (const QString name = AccessibleName(now); sheet_.Tabs()->tabBar()->accessibleTabName(index) != name) {
    sheet_.Tabs()->tabBar()->setAccessibleTabName(index, name);
  }
  if (changes.hidden) sheet_.Tabs()->setTabVisible(index, !now.hidden);
  if (changes.enabled) sheet_.Tabs()->setTabEnabled(index, !now.disabled);
}

}  // namespace qtdisplay
