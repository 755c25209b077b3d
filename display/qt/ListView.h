#pragma once
// A list control, tree or flat, from its format and rows: the column's width,
// indent, alignment and tip, the rows' colours, the folding of branches, the
// mouse cursor over it. The person's highlight, confirmation and folding go
// to the window's thread as Highlight, Accept and Fold input. GUI thread.

#include <memory>
#include <vector>

#include "display/qt/ControlView.h"
#include "display/qt/TreeList.h"

namespace qtdisplay {

class ListView final : public ControlView {
 public:
  ListView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client);
  QWidget* Widget() const override { return list_; }
  TreeList* List() const { return list_; }

 protected:
  void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                 const runtime::ControlChanges& changes) override;

 private:
  void PostRow(runtime::InputKind kind, int record);

  TreeList* list_;                                                 // owned by the window's client widget
  std::int32_t selected_ = 0;                                      // the row the window last said is selected
  std::shared_ptr<const std::vector<runtime::RowSnapshot>> rows_;  // the rows shown
};

}  // namespace qtdisplay
