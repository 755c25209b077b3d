#pragma once
// What the wupa library exports: WUPA_API marks each class, function and shared value that
// other libraries and programs use. On Windows it exports these and nothing
// else (see runtime/base/Export.h); elsewhere everything is visible as it is.

#if defined(_WIN32)
#if defined(WUPA_BUILDING)
#define WUPA_API __declspec(dllexport)
#else
#define WUPA_API __declspec(dllimport)
#endif
#else
#define WUPA_API
#endif
