#pragma once
// Translates the texts a window shows: a table of whole texts and what to
// show instead. A window manager with a translator (WindowManager::AddItem)
// applies it to the window's title and its controls' texts when it opens the
// window. A text without a translation is left as it is.
//
// One translator may serve every window of a module, on their several
// threads: every operation may be called from any thread.

#include <memory>
#include <string>
#include <string_view>

#include "classlib/Export.h"

namespace classlib {

class TAVCL_API TranslatorClass {
 public:
  TranslatorClass();
  ~TranslatorClass();
  TranslatorClass(const TranslatorClass&) = delete;
  TranslatorClass& operator=(const TranslatorClass&) = delete;

  // Init starts with an empty table; Kill empties it.
  void Init();
  void Kill();

  // Later translations of the same text replace earlier ones.
  void AddTranslation(std::string_view from, std::string_view to);
  // `text` translated as a whole, compared byte for byte.
  std::string Translate(std::string_view text) const;

 private:
  struct Private;
  std::unique_ptr<Private> private_;
};

}  // namespace classlib
