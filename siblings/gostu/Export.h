#pragma once
// What the gostu library exports: GOSTU_API marks each class, function and shared value that
// other libraries and programs use. On Windows it exports these and nothing
// else (see runtime/base/Export.h); elsewhere everything is visible as it is.

#if defined(_WIN32)
#if defined(GOSTU_BUILDING)
#define GOSTU_API __declspec(dllexport)
#else
#define GOSTU_API __declspec(dllimport)
#endif
#else
#define GOSTU_API
#endif
