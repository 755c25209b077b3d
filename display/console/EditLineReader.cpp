#include "display/console/EditLineReader.h"

#include <histedit.h>
#include <locale.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cwchar>

#include "display/console/FdLineReader.h"
#include "runtime/text/Utf8.h"

namespace console {
namespace {

constexpr int kHistoryLines = 500;
// A byte that is not well-formed UTF-8 travels through the editor as the
// lone surrogate U+DC00 + byte, and comes back as that byte.
constexpr wchar_t kRawByte = 0xDC00;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// How many bytes the sequence that `lead` starts may take.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

void AppendUtf8(wchar_t c, std::string& out) {
  const auto code = static_cast<std::uint32_t>(c);
  if (code >= 0xDC80 && code <= 0xDCFF) {
    out += static_cast<char>(code - kRawByte);
  } else {
    runtime::AppendUtf8(static_cast<char32_t>(code), out);
  }
}

}  // namespace

struct EditLineReader::Private {
  enum class Fill { Data, End, Woken };

  Private(std::FILE* in, std::FILE* out, int wake, std::string prompt, std::size_t max_bytes)
      : fd(fileno(in)), out(out), wake(wake), max_bytes(max_bytes) {
    for (const char c : prompt) this->prompt.push_back(static_cast<unsigned char>(c));
    // The editor measures and writes what it shows by the thread's locale;
    // a UTF-8 one for this thread alone leaves the rest of the process as
    // it is.
    utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    const Locale scope(utf8);
    history = history_winit();
    HistEventW event;
    history_w(history, &event, H_SETSIZE, kHistoryLines);
    editor = el_init("tavrix-suite", in, out, out);
    el_wset(editor, EL_CLIENTDATA, this);
    el_wset(editor, EL_EDITOR, L"emacs");
    el_wset(editor, EL_SIGNAL, 0);
    el_wset(editor, EL_HIST, history_w, history);
    el_wset(editor, EL_PROMPT, &Private::PromptOf);
    el_wset(editor, EL_GETCFN, &Private::GetCharOf);
  }

  ~Private() {
    {
      const Locale scope(utf8);
      el_end(editor);
      history_wend(history);
    }
    if (utf8 != static_cast<locale_t>(0)) freelocale(utf8);
  }

  // The thread's locale for the editor's calls.
  class Locale {
   public:
    explicit Locale(locale_t locale)
        : saved_(locale == static_cast<locale_t>(0) ? static_cast<locale_t>(0) : uselocale(locale)) {}
    ~Locale() {
      if (saved_ != static_cast<locale_t>(0)) uselocale(saved_);
    }
    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;

   private:
    locale_t saved_;
  };

  static Private& Of(EditLine* editor) {
    void* data = nullptr;
    el_wget(editor, EL_CLIENTDATA, &data);
    return *static_cast<Private*>(data);
  }
  static wchar_t* PromptOf(EditLine* editor) { return Of(editor).prompt.data(); }
  static int GetCharOf(EditLine* editor, wchar_t* out) { return Of(editor).GetChar(*out); }

  Fill Read() {
    for (;;) {
      pollfd watched[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
      const int count = poll(watched, wake >= 0 ? 2 : 1, -1);
      if (count < 0) {
        if (errno == EINTR) continue;
        return Fill::End;
      }
      if (wake >= 0 && watched[1].revents != 0) return Fill::Woken;
      if (watched[0].revents == 0) continue;
      char bytes[256];
      const ssize_t n = read(fd, bytes, sizeof bytes);
      if (n > 0) {
        pending.append(bytes, static_cast<std::size_t>(n));
        return Fill::Data;
      }
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      return Fill::End;
    }
  }

  // The editor's source of characters: 1 with a character, 0 at the end of
  // the input, -1 when told to stop.
  int GetChar(wchar_t& out) {
    if (pending.empty()) {
      const Fill fill = Read();
      if (fill == Fill::Woken) {
        interrupted = true;
        return -1;
      }
      if (fill == Fill::End) return 0;
    }
    const std::size_t length = SequenceLength(static_cast<unsigned char>(pending[0]));
    // The rest of a sequence that the terminal sent in pieces; a byte that
    // cannot continue it ends it.
    while (pending.size() < length) {
      if (pending.size() > 1 && !IsContinuation(static_cast<unsigned char>(pending.back()))) break;
      const Fill fill = Read();
      if (fill == Fill::Woken) {
        interrupted = true;
        return -1;
      }
      if (fill == Fill::End) break;
    }
    const runtime::Utf8Step step = runtime::DecodeUtf8(pending);
    if (step.well_formed) {
      out = static_cast<wchar_t>(step.code_point);
      pending.erase(0, step.length);
    } else {
      out = kRawByte + static_cast<unsigned char>(pending[0]);
      pending.erase(0, 1);
    }
    return 1;
  }

  std::optional<InputLine> Next() {
    if (interrupted || Readable(wake)) {
      interrupted = true;
      return std::nullopt;
    }
    int count = 0;
    const wchar_t* typed = nullptr;
    {
      const Locale scope(utf8);
      typed = el_wgets(editor, &count);
    }
    if (typed == nullptr || count <= 0 || interrupted) {
      // The line being edited stays as it was; what the terminal shows next
      // starts on a line of its own.
      if (interrupted) {
        std::fputc('\n', out);
        std::fflush(out);
      }
      return std::nullopt;
    }
    std::string text;
    for (int i = 0; i < count; ++i) AppendUtf8(typed[i], text);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (text.find_first_not_of(" \t") != std::string::npos) {
      const Locale scope(utf8);
      HistEventW event;
      std::wstring entry(typed, typed + count);
      if (!entry.empty() && entry.back() == L'\n') entry.pop_back();
      history_w(history, &event, H_ENTER, entry.c_str());
    }
    InputLine line;
    line.length = text.size();
    if (text.size() > max_bytes) text.resize(max_bytes);
    line.text = std::move(text);
    return line;
  }

  int fd;
  std::FILE* out;
  int wake;
  std::size_t max_bytes;
  std::wstring prompt;
  locale_t utf8 = static_cast<locale_t>(0);
  HistoryW* history = nullptr;
  EditLine* editor = nullptr;
  std::string pending;  // bytes read from the terminal, not yet handed to the editor
  bool interrupted = false;
};

EditLineReader::EditLineReader(std::FILE* in, std::FILE* out, int wake, std::string prompt, std::size_t max_bytes)
    : private_(std::make_unique<Private>(in, out, wake, std::move(prompt), max_bytes)) {}

EditLineReader::~EditLineReader() = default;

std::optional<InputLine> EditLineReader::Next() { return private_->Next(); }

bool EditLineReader::Interrupted() const { return private_->interrupted; }

}  // namespace console
