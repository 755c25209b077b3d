#pragma once
// What the nux library exports: NUX_API marks each class, function and shared value that
// other libraries and programs use. On Windows it exports these and nothing
// else (see runtime/base/Export.h); elsewhere everything is visible as it is.

#if defined(_WIN32)
#if defined(NUX_BUILDING)
#define NUX_API __declspec(dllexport)
#else
#define NUX_API __declspec(dllimport)
#endif
#else
#define NUX_API
#endif
