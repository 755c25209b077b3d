#pragma once
// Windows: reads a handle (standard input) one line at a time
// (ChunkLineReader.h), waiting both for the input and for `wake`, an event
// that is set when the reading is to stop (the console's Ctrl+C; nullptr for
// none); the event is only waited on, never reset. A pipe or a file is read as
// bytes, unchanged. A console is read through the wide console API: what is
// typed is handed on as UTF-8, whatever the console's code page, its "\r\n"
// as "\n", and a line that starts with Ctrl+Z ends the input, as the console's
// own programs take it.
//
// Windows cannot wait on a pipe, so a thread of the reader's own waits in the
// read, one chunk at a time and only when asked, so that nothing piles up.
// When the reader goes while that thread is blocked on an open input, the
// thread is left behind and ends with the process. One thread at a time uses
// the reader; it owns neither handle.

#include <cstddef>
#include <memory>
#include <vector>

#include "display/console/ChunkLineReader.h"

namespace console {

class HandleLineReader final : public ChunkLineReader {
 public:
  HandleLineReader(void* input, void* wake, std::size_t max_bytes = kDefaultMaxBytes);
  ~HandleLineReader() override;
  HandleLineReader(const HandleLineReader&) = delete;
  HandleLineReader& operator=(const HandleLineReader&) = delete;

 private:
  Fill Refill(std::vector<char>& chunk) override;
  bool StopAsked() const override;

  struct Shared;
  std::shared_ptr<Shared> shared_;
  void* wake_;
  bool asked_ = false;  // a chunk was asked for and has not come yet
};

// Whether `event` (a Windows event handle) is set now; false for nullptr.
bool EventSet(void* event);

}  // namespace console
