#pragma once
// The Qt tree window next to a plain Qt window with the same widgets, both on
// Qt's offscreen platform: the start of a whole process until the window's
// first frame is painted (the suite under --gui against tavrix-bench-plainqt),
// and a window opened, painted and closed in a running application (the
// suite's display path against a plain window). The second runs in a child of
// this program, started with kQtWindowChildFlag, which prints its figures
// instead of benchmarking.

namespace bench {

inline constexpr const char* kQtWindowChildFlag = "--tavrix_qt_window_round";

int RunQtWindowChild();

}  // namespace bench
