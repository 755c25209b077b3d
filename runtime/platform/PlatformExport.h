#pragma once
// What the platform library exports. It is built with hidden symbols, so that
// its interface is only what is marked here; the same mark imports it into a
// program or library that links it (a DLL on Windows needs that said).

#if defined(_WIN32)
#if defined(TAVOS_BUILDING)
#define TAVOS_EXPORT __declspec(dllexport)
#else
#define TAVOS_EXPORT __declspec(dllimport)
#endif
#else
#define TAVOS_EXPORT __attribute__((visibility("default")))
#endif
