#pragma once
// What a host and the module's trees tell each other besides the exports'
// calls (Exports.h), each value written here once for both sides. A host sees
// this header and no other of the module's inside (cmake: tavrix_interface).
// Constants only; any thread.

#include <cstdint>

namespace tavrix {

// Posted by the host to a tree's thread (control 0) to show that tree again
// after it hid itself; the suite's "Mostrar árbol" posts it to every tree.
inline constexpr int kShowTreeEvent = 99999;

// Notified by a tree to thread 1, with parameter 0, once its window is open
// and ready; the notification's sender is the tree's thread.
inline constexpr std::uint32_t kTreeOpenedNotification = 1;

// Notified by a tree to thread 1 when it hid itself, after a launch or by its
// button "Ocultar", with the thread it started last as the parameter (0 for
// none); kShowTreeEvent brings it back.
inline constexpr std::uint32_t kTreeHiddenNotification = 2;

// Set by the host in the shared value KVB:OCULTAARBOL before a tree opens for
// a tree that hides itself after every launch that started a thread; any
// other value keeps the tree on the screen. The tree reads it as it opens.
inline constexpr const char* kHideAfterLaunch = "1";

}  // namespace tavrix
