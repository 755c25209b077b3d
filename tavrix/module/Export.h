#pragma once
// The module's exports, INIT, KILL and TreeApp, are the only names its library
// shows (TAVRIX_API); everything else in it is hidden. A program that links
// the module's code itself (the tests) calls them as its own functions.

#if defined(TAVRIX_BUILDING)
#if defined(_WIN32)
#define TAVRIX_API __declspec(dllexport)
#else
#define TAVRIX_API __attribute__((visibility("default")))
#endif
#elif defined(_WIN32) && !defined(TAVRIX_LINKED)
#define TAVRIX_API __declspec(dllimport)
#else
#define TAVRIX_API
#endif

// The calling convention of the exports, the one the host's entry types
// (apps/host/Module.h) are declared with: the C convention, __cdecl, on
// 32-bit Windows, where the caller pops the arguments and a C name is
// exported as it is written; 64-bit Windows and Linux have one convention
// only.
#if defined(_WIN32) && !defined(_WIN64)
#define TAVRIX_CALL __cdecl
#else
#define TAVRIX_CALL
#endif
