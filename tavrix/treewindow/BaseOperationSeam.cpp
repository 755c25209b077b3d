/*
 * Keeps the process's one seam as an unowned atomic pointer; null, its starting value, means that
 * none is installed.
 */
#include "tavrix/treewindow/BaseOperationSeam.h"

#include <atomic>

namespace tavrix {
namespace {
constinit std::atomic<BaseOperationSeam*> installed_seam{nullptr};
}  // namespace

void InstallBaseOperationSeam(BaseOperationSeam* seam) { installed_seam.store(seam); }
BaseOperationSeam* InstalledBaseOperationSeam() { return installed_seam.load(); }

}  // namespace tavrix
