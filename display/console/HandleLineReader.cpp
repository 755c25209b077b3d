#include "display/console/HandleLineReader.h"

#include <windows.h>

#include <mutex>
#include <string>
#include <thread>

namespace console {
namespace {

constexpr DWORD kChunk = 64 * 1024;
constexpr wchar_t kEndOfFile = L'\x1a';  // Ctrl+Z

// UTF-16 from the console as UTF-8, a high surrogate at the end kept in
// `pending` for the next read, "\r\n" as "\n". A unit that is not a
// well-formed part of UTF-16 becomes U+FFFD.
void AppendUtf8(std::wstring& pending, const wchar_t* text, std::size_t length, std::vector<char>& out) {
  pending.append(text, length);
  std::size_t usable = pending.size();
  if (usable > 0 && pending[usable - 1] >= 0xD800 && pending[usable - 1] <= 0xDBFF) --usable;
  std::wstring lines;
  lines.reserve(usable);
  for (std::size_t i = 0; i < usable; ++i) {
    if (pending[i] == L'\r' && i + 1 < usable && pending[i + 1] == L'\n') continue;
    lines.push_back(pending[i]);
  }
  pending.erase(0, usable);
  if (lines.empty()) return;
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, lines.data(), static_cast<int>(lines.size()), nullptr, 0, nullptr, nullptr);
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(size));
  WideCharToMultiByte(CP_UTF8, 0, lines.data(), static_cast<int>(lines.size()), out.data() + at, size, nullptr,
                      nullptr);
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

struct HandleLineReader::Shared {
  HANDLE input = nullptr;
  HANDLE asked = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // the reader wants a chunk
  HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // a chunk, or the end, came
  std::mutex lock;
  std::vector<char> chunk;  // guarded by lock
  bool ended = false;       // guarded by lock

  ~Shared() {
    CloseHandle(asked);
    CloseHandle(ready);
  }

  // The reading thread's loop: one chunk each time one is asked for.
  void Read() {
    const bool console = IsConsole(input);
    std::wstring pending;
    std::vector<wchar_t> wide(console ? kChunk : 0);
    std::vector<char> bytes;
    bool end = false;
    while (!end) {
      WaitForSingleObject(asked, INFINITE);
      bytes.clear();
      while (bytes.empty() && !end) {
        DWORD got = 0;
        if (console) {
          if (!ReadConsoleW(input, wide.data(), kChunk, &got, nullptr)) {
            // Ctrl+C aborts the read; the wake event says whether to stop.
            if (GetLastError() == ERROR_OPERATION_ABORTED) continue;
            end = true;
          } else if (got == 0 || wide[0] == kEndOfFile) {
            end = true;
          } else {
            AppendUtf8(pending, wide.data(), got, bytes);
          }
        } else {
          bytes.resize(kChunk);
          if (!ReadFile(input, bytes.data(), kChunk, &got, nullptr) || got == 0) {
            bytes.clear();
            end = true;
          } else {
            bytes.resize(got);
          }
        }
      }
      {
        std::lock_guard<std::mutex> guard(lock);
        chunk.swap(bytes);
        ended = end;
      }
      SetEvent(ready);
    }
  }
};

bool EventSet(void* event) { return event != nullptr && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

HandleLineReader::HandleLineReader(void* input, void* wake, std::size_t max_bytes)
    : ChunkLineReader(max_bytes), shared_(std::make_shared<Shared>()), wake_(wake) {
  shared_->input = input;
  std::thread([shared = shared_] { shared->Read(); }).detach();
}

HandleLineReader::~HandleLineReader() = default;

bool HandleLineReader::StopAsked() const { return EventSet(wake_); }

ChunkLineReader::Fill HandleLineReader::Refill(std::vector<char>& chunk) {
  if (!asked_) {
    SetEvent(shared_->asked);
    asked_ = true;
  }
  HANDLE waited[2] = {wake_, shared_->ready};
  const DWORD which = wake_ != nullptr ? WaitForMultipleObjects(2, waited, FALSE, INFINITE)
                                       : WaitForSingleObject(shared_->ready, INFINITE);
  // A stop asked for wins over input that is waiting.
  if (wake_ != nullptr && (which == WAIT_OBJECT_0 || EventSet(wake_))) return Fill::Woken;
  asked_ = false;
  std::lock_guard<std::mutex> guard(shared_->lock);
  chunk.swap(shared_->chunk);
  if (chunk.empty()) return Fill::End;
  return Fill::Data;
}

}  // namespace console
