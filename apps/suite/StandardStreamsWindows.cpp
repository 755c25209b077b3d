#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include "apps/suite/StandardStreams.h"

namespace suite {
namespace {

// The bytes of a UTF-8 sequence that starts with `lead`; 1 for a byte that
// cannot start one, which the conversion then replaces.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

// Writes UTF-8 to a console as UTF-16. A sequence cut by the end of a
// write waits for its rest, so that a character is never split in two.
class ConsoleBuffer final : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) { setp(buffer_, buffer_ + sizeof buffer_); }

 protected:
  int_type overflow(int_type c) override {
    if (!Flush(false)) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Flush(true) ? 0 : -1; }

 private:
  // Writes what is whole; with `all`, a cut sequence too (as U+FFFD).
  bool Flush(bool all) {
    const std::size_t filled = static_cast<std::size_t>(pptr() - pbase());
    std::size_t whole = filled;
    if (!all) {
      // Back to the start of the last sequence; keep it if it is not whole.
      std::size_t start = filled;
      while (start > 0 && filled - start < 4 && (static_cast<unsigned char>(buffer_[start - 1]) & 0xC0) == 0x80) {
        --start;
      }
      if (start > 0 && start - 1 + SequenceLength(static_cast<unsigned char>(buffer_[start - 1])) > filled) {
        whole = start - 1;
      }
    }
    bool written = true;
    if (whole > 0) {
      const int units = MultiByteToWideChar(CP_UTF8, 0, buffer_, static_cast<int>(whole), nullptr, 0);
      std::wstring wide(static_cast<std::size_t>(units), L'\0');
      MultiByteToWideChar(CP_UTF8, 0, buffer_, static_cast<int>(whole), wide.data(), units);
      DWORD done = 0;
      written = WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &done, nullptr) != 0;
    }
    const std::size_t left = filled - whole;
    std::char_traits<char>::move(buffer_, buffer_ + whole, left);
    setp(buffer_, buffer_ + sizeof buffer_);
    pbump(static_cast<int>(left));
    return written;
  }

  HANDLE console_;
  char buffer_[4096];
};

void Prepare(DWORD which, std::FILE* file, std::ostream& stream) {
  const HANDLE handle = GetStdHandle(which);
  if (IsConsole(which)) {
    stream.rdbuf(new ConsoleBuffer(handle));  // for the process's life, as the stream's
  } else {
    _setmode(_fileno(file), _O_BINARY);
  }
}

}  // namespace

bool IsConsole(unsigned long which) {
  const HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

void PrepareStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  Prepare(STD_OUTPUT_HANDLE, stdout, std::cout);
  Prepare(STD_ERROR_HANDLE, stderr, std::cerr);
  // What is written past the streams above, in bytes (a line on standard
  // error from another thread), shows right on a console too.
  SetConsoleOutputCP(CP_UTF8);
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string argument(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), size, nullptr, nullptr);
    arguments.push_back(std::move(argument));
  }
  LocalFree(wide);
  return arguments;
}

}  // namespace suite
