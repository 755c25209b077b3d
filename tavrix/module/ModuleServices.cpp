#include "tavrix/module/ModuleServices.h"

#include "classlib/ErrorStatusClass.h"
#include "runtime/base/Fatal.h"

namespace tavrix {
namespace {

constexpr const char* kModuleIniFile = "TAVRIX.INI";
constexpr int kFuzzyOptionOne = 1;
constexpr int kFuzzyOptionTwo = 2;

// Constant-initialised: current before any object of the library is built,
// and still there while the objects below are ended.
constinit CurrentManagers current_managers;

// The module's objects, one for the whole process. Members are built in the
// order they are declared (translator, fuzzy matcher, error manager, INI
// manager) when the library is loaded, and destroyed in the reverse order when
// it is unloaded, after the destructor has ended them and cleared the current
// managers.
class ModuleObjects {
 public:
  ModuleObjects() {
    // The loading thread's error status object; it belongs to that thread.
    errors_.Init(classlib::ErrorStatusClass::ThisThread());
    ini_.Init(kModuleIniFile, 0, 0);
    current_managers.SetIni(&ini_);
    current_managers.SetErrorsIfUnset(&errors_);
    translator_.Init();
    fuzzy_.Init();
    fuzzy_.SetOption(kFuzzyOptionOne, 1);
    fuzzy_.SetOption(kFuzzyOptionTwo, 0);
  }

  ~ModuleObjects() {
    fuzzy_.Kill();
    translator_.Kill();
    ini_.Kill();
    current_managers.SetErrors(nullptr);
    current_managers.SetIni(nullptr);
  }

  ModuleObjects(const ModuleObjects&) = delete;
  ModuleObjects& operator=(const ModuleObjects&) = delete;

  classlib::TranslatorClass translator_;
  classlib::FuzzyClass fuzzy_;
  classlib::ErrorClass errors_;
  classlib::INIClass ini_;
};

ModuleObjects module_objects;

}  // namespace

classlib::ErrorClass& ModuleErrors() { return module_objects.errors_; }

classlib::ErrorClass& CurrentErrors() {
  classlib::ErrorClass* errors = current_managers.Errors();
  if (errors == nullptr) runtime::Fatal("CurrentErrors() after the module's objects are gone");
  return *errors;
}

classlib::INIClass& ModuleIni() { return module_objects.ini_; }

classlib::INIClass& CurrentIni() {
  classlib::INIClass* ini = current_managers.Ini();
  if (ini == nullptr) runtime::Fatal("CurrentIni() after the module's objects are gone");
  return *ini;
}

classlib::TranslatorClass& ModuleTranslator() { return module_objects.translator_; }
classlib::FuzzyClass& ModuleFuzzy() { return module_objects.fuzzy_; }
CurrentManagers& ModuleCurrentManagers() { return current_managers; }

}  // namespace tavrix
