#pragma once
// The manager of one data file of the suite: its label (the file's code in
// the data dictionary) and the error manager that reports its errors. Kept
// small because a thread holds one for every data file; a file manager is
// used on the thread that holds it.

#include <string>
#include <string_view>

#include "classlib/Export.h"

namespace classlib {

class ErrorClass;

class TAVCL_API FileManager {
 public:
  FileManager() = default;
  explicit FileManager(std::string_view label) : label_(label) {}

  const std::string& Label() const { return label_; }
  void SetLabel(std::string_view label) { label_.assign(label); }

  // The error manager is not owned; nullptr: none set.
  void SetErrors(ErrorClass* errors) { errors_ = errors; }
  ErrorClass* Errors() const { return errors_; }

 private:
  std::string label_;
  ErrorClass* errors_ = nullptr;
};

}  // namespace classlib
