#pragma once
// The class library's types, for headers that only name them.

#include <cstdint>

namespace classlib {

enum class Level : std::uint8_t;
enum class Force;
class ErrorClass;
class ErrorStatusClass;
class FileManager;
class FuzzyClass;
class INIClass;
class ToolbarClass;
class TranslatorClass;
class WindowManager;

}  // namespace classlib
