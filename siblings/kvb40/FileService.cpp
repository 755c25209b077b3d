// O_TRAERTF: the request for a procedure's document file.

#include <mutex>

#include "runtime/text/Text.h"
#include "siblings/kit/CallTrace.h"
#include "siblings/kvb40/Kvb40.h"

namespace kvb40 {
namespace {

struct Requests {
  std::mutex mutex;
  // Only ever appended to here, so it grows with each call for the life of the process.
  std::vector<FileRequest> list;  // guarded by mutex
};

Requests& TheRequests() {
  static Requests requests;
  return requests;
}

}  // namespace

std::string O_TRAERTF(std::string_view file_key, std::string_view application, std::string_view module,
                      std::string_view procedure) {
  {
    // The block ends the lock before the trace is built and reported.
    Requests& requests = TheRequests();
    std::lock_guard lock(requests.mutex);
    requests.list.push_back(
        {std::string(file_key), std::string(application), std::string(module), std::string(procedure)});
  }
  // Drops trailing blanks but keeps the case: "TavRIX_TreeApp  " gives "TavRIX_TreeApp.RTF", and a
  // blank key gives ".RTF".
  std::string file = std::string(runtime::Clip(file_key)) + ".RTF";
  if (runtime::Tracing()) siblingkit::TraceCall("O_TRAERTF", {file_key, application, module, procedure}, file);
  return file;
}

std::vector<FileRequest> FileRequests() {
  Requests& requests = TheRequests();
  std::lock_guard lock(requests.mutex);
  // The copy is made while the lock is still held.
  return requests.list;
}

}  // namespace kvb40
