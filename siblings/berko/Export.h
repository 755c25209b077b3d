#pragma once
// What the berko library exports: BERKO_API marks each class, function and shared value that
// other libraries and programs use. On Windows it exports these and nothing
// else (see runtime/base/Export.h); elsewhere everything is visible as it is.

#if defined(_WIN32)
#if defined(BERKO_BUILDING)
#define BERKO_API __declspec(dllexport)
#else
#define BERKO_API __declspec(dllimport)
#endif
#else
#define BERKO_API
#endif
