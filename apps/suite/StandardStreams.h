#pragma once
// The program's standard streams and arguments as the suite reads and writes
// them: UTF-8 text with "\n" line ends, the same bytes on every system, so
// that a script reads one JSON contract.
//
// On Linux they are so already. On Windows, a standard stream that is a pipe
// or a file is switched to binary mode, so that "\n" is not written as "\r\n";
// a console is written through the wide console API, so that it shows the
// text whatever its code page; and the arguments come from the wide command
// line, as UTF-8, instead of through the code page of the moment, which
// cannot hold every name. (Standard input is read through its handle, see
// display/console/HandleLineReader.h.)
//
// On Linux a standard descriptor that is not open is opened on /dev/null
// first, so that nothing the suite opens later takes its place.
//
// Once, at the start of main, before anything is opened, read or written.

#include <string>
#include <vector>

namespace suite {

void PrepareStandardStreams();
std::vector<std::string> Utf8Arguments(int argc, char** argv);
#if defined(_WIN32)
// Whether a standard handle (STD_INPUT_HANDLE, ...) is a console.
bool IsConsole(unsigned long which);
#endif

}  // namespace suite
