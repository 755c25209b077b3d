#pragma once
// The reference for the Qt tree window: the same widgets at the same places,
// built the way a plain Qt program builds them, straight from constants and
// with Qt's own image loading: a main window with a status bar, a tab sheet
// holding the search entry, the flat list, the exact check and three buttons
// with icons, a button above the tree, and the tree list with the suite's 17
// rows in two folded branches and its hand cursor. GUI thread only.

#include <QMainWindow>

namespace plainqt {

class PlainTreeWindow final : public QMainWindow {
  Q_OBJECT
 public:
  PlainTreeWindow();
};

}  // namespace plainqt
