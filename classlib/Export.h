#pragma once
// What the class library exports: TAVCL_API marks each class, function and shared value that
// other libraries and programs use. On Windows it exports these and nothing
// else (see runtime/base/Export.h); elsewhere everything is visible as it is.

#if defined(_WIN32)
#if defined(TAVCL_BUILDING)
#define TAVCL_API __declspec(dllexport)
#else
#define TAVCL_API __declspec(dllimport)
#endif
#else
#define TAVCL_API
#endif
