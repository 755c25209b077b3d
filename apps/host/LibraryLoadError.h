#pragma once
// Why Windows could not load a DLL, in words a person can act on: the
// system's own text for its error and, where a DLL that it needs (or one
// that those need) is missing, the name of that one. The system says only
// that "the specified module could not be found", and the name it was asked
// to load is the one that is there. Windows only; on the thread that tried.

#if defined(_WIN32)

#include <string>

namespace hostkit {

// `path`: the DLL that did not load, by its full path; `error`: the
// system's error for that load (GetLastError). UTF-8.
std::string LibraryLoadError(const std::wstring& path, unsigned long error);

}  // namespace hostkit

#endif
