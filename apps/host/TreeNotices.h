#pragma once
// What a host's thread 1 hears from the trees, in the words its pane of
// notifications shows, the same on every desktop: a tree that opened or hid
// itself (tavrix/module/Interface.h), any other notification, and an event
// posted to thread 1. Texts are Spanish, in
// ISO 8859-1 as every text inside the process. Pure; any thread.

#include <optional>
#include <string>

#include "runtime/thread/Message.h"
#include "runtime/thread/Thread.h"

namespace hostkit {

struct TreeNotice {
  // A tree's thread that the host now knows of: it opened or hid itself.
  std::optional<runtime::ThreadNumber> tree;
  std::string line;  // empty: nothing to show (input for a window of thread 1)
};

TreeNotice NoticeOf(const runtime::Message& message);

}  // namespace hostkit
