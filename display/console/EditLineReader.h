#pragma once
// Lines typed at a terminal (LineSource.h), with line editing and a history
// of the lines typed before (libedit, emacs keys: the arrows move in the line
// and through the history, Ctrl-D on an empty line ends the input). The
// terminal is read through `in`'s descriptor in poll(), together with
// `wake` as FdLineReader.h watches it, so that a signal ends the reading at
// once, also in the middle of a line; the prompt and the line being edited
// are written to `out`. What the terminal sends is UTF-8: it is decoded here
// for the editing and handed on as typed, a byte that is not well-formed
// UTF-8 included. The editor shows control characters as ^X and escapes,
// never raw.
//
// Only for a terminal: a piped input is read by FdLineReader. One thread at
// a time; does not own `in`, `out` or `wake`.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "display/console/LineSource.h"

namespace console {

class EditLineReader final : public LineSource {
 public:
  EditLineReader(std::FILE* in, std::FILE* out, int wake, std::string prompt, std::size_t max_bytes = kDefaultMaxBytes);
  ~EditLineReader() override;
  EditLineReader(const EditLineReader&) = delete;
  EditLineReader& operator=(const EditLineReader&) = delete;

  std::optional<InputLine> Next() override;
  bool Interrupted() const override;

 private:
  struct Private;
  std::unique_ptr<Private> private_;
};

}  // namespace console
