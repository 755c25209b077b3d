#pragma once
// What the runtime's library exports: TAVRT_API marks each class and function
// that other libraries and programs use. On Windows the runtime is a DLL that
// exports these and nothing else, and the same mark imports them everywhere
// else; its process-wide values are reached only through exported functions,
// so that every DLL of the process sees the one copy in the runtime's.
// Elsewhere everything is visible as it is.

#if defined(_WIN32)
#if defined(TAVRT_BUILDING)
#define TAVRT_API __declspec(dllexport)
#else
#define TAVRT_API __declspec(dllimport)
#endif
#else
#define TAVRT_API
#endif
