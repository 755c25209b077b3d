// The calling thread's managers of the suite's data files. A thread's set is
// built on its first use only, each manager labelled with its file's code and
// bound to the suite's error manager when INIT has handed one over: a set is
// some 14 KB, and most threads (every tree window among them) never open a
// data file.

#include <array>

#include "runtime/thread/PerThread.h"
#include "siblings/rq40/Rq40.h"
#include "siblings/rq40/SuiteErrors.h"

namespace rq40 {
namespace {

struct FileManagerSet {
  FileManagerSet() {
    classlib::ErrorClass* errors = SuiteErrors();
    for (std::size_t index = 0; index < kFileManagers; ++index) {
      managers[index].SetLabel(FileLabel(index));
      managers[index].SetErrors(errors);
    }
  }
  std::array<classlib::FileManager, kFileManagers> managers;
};

runtime::PerThread<FileManagerSet> file_managers(runtime::PerThreadBuild::OnFirstUse);

}  // namespace

std::array<classlib::FileManager, kFileManagers>& FileManagers() { return file_managers.Get().managers; }

}  // namespace rq40
