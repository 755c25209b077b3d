/*
 * Turns a profile into a list of entries or into one error that names the file. ReadProfileFile
 * checks what the path leads to, opens it, checks again, gathers the bytes under a size limit,
 * measures the lines and hands the text to ParseProfile. Parsing works on views into that text and
 * copies only what goes into the entries. Both functions stop at the first problem, so a caller
 * gets the whole list or one error, not a part of the list.
 */
#include "apps/host/ProfileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#if defined(_WIN32)
#include <filesystem>
#endif

#include "display/console/Utf8.h"
#include "runtime/text/Text.h"

namespace hostkit {
namespace {

// Plain ASCII ranges, so the locale has no say and a byte of a multi-byte UTF-8 letter is refused.
bool IsKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Why a file of this kind is no profile, or nullptr: a profile is read from a
// regular file or a pipe.
const char* NotAProfile(mode_t mode) {
  if (S_ISREG(mode) || S_ISFIFO(mode)) return nullptr;
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  return "is not a file";
}

// Read as bytes: Windows would otherwise read a file as text, dropping the
// CR of each line end and ending the file at a Ctrl+Z.
#if defined(_WIN32)
constexpr int kOpenFlags = O_RDONLY | O_BINARY;
#else
// O_CLOEXEC keeps the descriptor out of programs started by exec; O_NOCTTY keeps a terminal opened
// here from becoming the controlling one.
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY;
#endif

#if defined(_WIN32)
// Windows takes a name in UTF-16: its narrow calls would read the UTF-8 path
// in the code page of the moment, which cannot hold every name.
using FileStatus = struct _stat64;
std::wstring Wide(const std::string& path) {
  const std::u8string utf8(path.begin(), path.end());
  return std::filesystem::path(utf8).wstring();
}
int StatPath(const std::string& path, FileStatus& status) { return _wstat64(Wide(path).c_str(), &status); }
int StatOpen(int fd, FileStatus& status) { return _fstat64(fd, &status); }
int OpenPath(const std::string& path) { return _wopen(Wide(path).c_str(), kOpenFlags); }
#else
using FileStatus = struct stat;
int StatPath(const std::string& path, FileStatus& status) { return ::stat(path.c_str(), &status); }
int StatOpen(int fd, FileStatus& status) { return ::fstat(fd, &status); }
int OpenPath(const std::string& path) { return ::open(path.c_str(), kOpenFlags); }
#endif

}  // namespace

std::string ProfileError::Text() const {
  if (line == 0) return file + ": " + reason;
  return file + ":" + std::to_string(line) + ": " + reason;
}

ProfileResult ParseProfile(std::string_view text, std::string_view file) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // substr stops at the end of the text, so one shorter than the mark compares unequal instead of
  // failing.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::vector<ProfileEntry> entries;
  const auto error = [&](int line, std::string reason) {
    return ProfileError{std::string(file), line, std::move(reason)};
  };
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    // Both byte checks come before comments are skipped, so a comment line must pass them too.
    if (line.find('\0') != std::string_view::npos) return error(number, "the line holds a NUL byte");
    if (console::CountIllFormedUtf8(line) > 0) {
      return error(number, "the line is not well-formed UTF-8");
    }
    line = runtime::Trim(line);
    if (line.empty() || line.front() == '#') continue;

    const std::size_t equals = line.find('=');
    // With no '=' the position is npos and substr takes the whole line, so "json" is a key without
    // a value, while "json =" gets an empty one.
    const std::string_view key = runtime::Trim(line.substr(0, equals));
    if (key.empty()) return error(number, "expected \"key = value\", found no key before '='");
    for (const char c : key) {
      if (!IsKeyChar(c)) {
        return error(number,
                     "expected \"key = value\"; \"" + std::string(key) + "\" is not a key (letters, digits and '-')");
      }
    }
    ProfileEntry entry;
    entry.line = number;
    entry.key = runtime::Lower(key, runtime::Letters::Ascii);
    if (equals != std::string_view::npos) {
      std::string_view value = runtime::Trim(line.substr(equals + 1));
      if (!value.empty() && value.front() == '"') {
        // The size check catches a lone quote, which is both the first and the last character.
        if (value.size() < 2 || value.back() != '"') {
          return error(number, "the value's opening '\"' has no closing '\"' at the end of the line");
        }
        // Only the outer pair goes and nothing is unescaped: "a"b" yields a"b.
        value = value.substr(1, value.size() - 2);
      }
      entry.value = std::string(value);
    }
    // A repeated key becomes another entry, in file order; nothing here merges or overrides.
    entries.push_back(std::move(entry));
  }
  return entries;
}

ProfileResult ReadProfileFile(const std::string& path) {
  const auto refuse = [&](std::string reason) { return ProfileError{path, 0, std::move(reason)}; };
  const auto unreadable = [&] { return refuse(std::string("cannot be read: ") + std::strerror(errno)); };
  // Looked at before it is opened, as opening a device may already do something.
  FileStatus status{};
  if (StatPath(path, status) != 0) return unreadable();
  if (const char* kind = NotAProfile(status.st_mode)) return refuse(kind);
  const int fd = OpenPath(path);
  if (fd < 0) return unreadable();
  // The argument is built before this closes the file, so unreadable() reads errno before close
  // can change it. Every return until the read loop ends must go through here, or the descriptor
  // stays open.
  const auto done = [fd](ProfileResult result) {
    ::close(fd);
    return result;
  };
  // The path may have come to name something else since the first look; this asks about the file
  // actually opened.
  if (StatOpen(fd, status) != 0) return done(unreadable());
  if (const char* kind = NotAProfile(status.st_mode)) return done(refuse(kind));
  const std::string too_long = "is longer than " + std::to_string(kMaxProfileBytes) + " bytes (1 MiB)";
  // A quick refusal before reading. The size of a pipe says nothing about what will come, so only
  // regular files are judged by it.
  if (S_ISREG(status.st_mode) && static_cast<std::uintmax_t>(status.st_size) > kMaxProfileBytes) {
    return done(refuse(too_long));
  }

  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return done(unreadable());
    if (n == 0) break;
    // This is the limit that holds for pipes and for files that grow while being read. It is
    // tested before the append, so exactly kMaxProfileBytes pass and one byte more is refused.
    if (text.size() + static_cast<std::size_t>(n) > kMaxProfileBytes) return done(refuse(too_long));
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);

  std::size_t line = 1;
  for (std::size_t start = 0; start < text.size(); ++line) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // For "ab", CR, LF at the start, end is 3 and the CR takes one off, leaving 2. The end > start
    // test keeps an empty line from looking at the byte before it.
    const std::size_t length = end - start - (end > start && text[end - 1] == '\r' ? 1 : 0);
    if (length > kMaxProfileLineBytes) {
      return refuse("line " + std::to_string(line) + " is longer than " + std::to_string(kMaxProfileLineBytes) +
                    " bytes (64 KiB)");
    }
    start = end + 1;
  }
  return ParseProfile(text, path);
}

}  // namespace hostkit
