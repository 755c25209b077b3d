#pragma once
// What the zept9 library exports: ZEPT9_API marks each class, function and shared value that
// other libraries and programs use. On Windows it exports these and nothing
// else (see runtime/base/Export.h); elsewhere everything is visible as it is.

#if defined(_WIN32)
#if defined(ZEPT9_BUILDING)
#define ZEPT9_API __declspec(dllexport)
#else
#define ZEPT9_API __declspec(dllimport)
#endif
#else
#define ZEPT9_API
#endif
