#pragma once
// What a host's thread 1 hears from the trees, in the words its pane of
// notifications shows, the same on every desktop: a tree that opened (code
// 1) or hid itself (code 2, with the thread it started, 0 for none), any
// other notification, and an event posted to thread 1. Texts are Spanish, in
// ISO 8859-1 as every text inside the process. Pure; any thread.

#include <optional>
#include <string>

#include "runtime/thread/Message.h"
#include "runtime/thread/Thread.h"

namespace hostkit {

// The event that brings every hidden tree back.
inline constexpr int kShowTreeEvent = 99999;

struct TreeNotice {
  // A tree's thread that the host now knows of: it opened or hid itself.
  std::optional<runtime::ThreadNumber> tree;
  std::string line;  // empty: nothing to show (input for a window of thread 1)
};

TreeNotice NoticeOf(const runtime::Message& message);

}  // namespace hostkit
