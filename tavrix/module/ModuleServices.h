#pragma once
// The module's own service objects: built when the library is loaded, ended
// when it is unloaded. The current error and INI managers are the module's own
// until INIT hands over the suite's. Safe to use from any thread.

#include "classlib/ErrorClass.h"
#include "classlib/FuzzyClass.h"
#include "classlib/INIClass.h"
#include "classlib/TranslatorClass.h"
#include "tavrix/module/CurrentManagers.h"

namespace tavrix {

classlib::ErrorClass& ModuleErrors();   // the module's own error manager
classlib::ErrorClass& CurrentErrors();  // the one the module uses now
classlib::INIClass& ModuleIni();        // the module's own INI manager, on "TAVRIX.INI"
classlib::INIClass& CurrentIni();
classlib::TranslatorClass& ModuleTranslator();
classlib::FuzzyClass& ModuleFuzzy();

// Where INIT makes the suite's managers current.
CurrentManagers& ModuleCurrentManagers();

}  // namespace tavrix
