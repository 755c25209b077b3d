#pragma once
// What the kvb40 library exports: KVB40_API marks each class, function and shared value that
// other libraries and programs use. On Windows it exports these and nothing
// else (see runtime/base/Export.h); elsewhere everything is visible as it is.

#if defined(_WIN32)
#if defined(KVB40_BUILDING)
#define KVB40_API __declspec(dllexport)
#else
#define KVB40_API __declspec(dllimport)
#endif
#else
#define KVB40_API
#endif
