#pragma once
// What the padreno library exports: PADRENO_API marks each class, function and shared value that
// other libraries and programs use. On Windows it exports these and nothing
// else (see runtime/base/Export.h); elsewhere everything is visible as it is.

#if defined(_WIN32)
#if defined(PADRENO_BUILDING)
#define PADRENO_API __declspec(dllexport)
#else
#define PADRENO_API __declspec(dllimport)
#endif
#else
#define PADRENO_API
#endif
