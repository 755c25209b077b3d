#pragma once
// What the rq40 library exports: RQ40_API marks each class, function and shared value that
// other libraries and programs use. On Windows it exports these and nothing
// else (see runtime/base/Export.h); elsewhere everything is visible as it is.

#if defined(_WIN32)
#if defined(RQ40_BUILDING)
#define RQ40_API __declspec(dllexport)
#else
#define RQ40_API __declspec(dllimport)
#endif
#else
#define RQ40_API
#endif
