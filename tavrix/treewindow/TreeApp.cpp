// TreeApp: one administration tree window, on the calling thread, until the
// person closes it. Every call has its own state, window and manager.

#include "tavrix/treewindow/TreeApp.h"

#include "tavrix/module/Exports.h"

extern "C" void TAVRIX_CALL TreeApp() { tavrix::RunTreeWindow<tavrix::TreeWindow>(); }
