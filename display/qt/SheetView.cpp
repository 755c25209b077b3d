#include "display/qt/SheetView.h"

namespace qtdisplay {

SheetView::SheetView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client)
    : ControlView(host, control.number), sheet_(new QTabWidget(client)) {}

TabView::TabView(ControlHost& host, const runtime::ControlSnapshot& control, SheetView& sheet)
    : ControlView(host, control.number), sheet_(sheet), page_(new QWidget) {
  sheet_.Tabs()->addTab(page_, QString());
}

bool TabView::Current() const { return sheet_.Tabs()->currentWidget() == page_; }

void TabView::ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot*) {
  const int index = sheet_.Tabs()->indexOf(page_);
  sheet_.Tabs()->setTabText(index, FromLatin1(now.text));
  sheet_.Tabs()->setTabToolTip(index, FromLatin1(now.tip));
  sheet_.Tabs()->setTabVisible(index, !now.hidden);
  sheet_.Tabs()->setTabEnabled(index, !now.disabled);
}

}  // namespace qtdisplay
