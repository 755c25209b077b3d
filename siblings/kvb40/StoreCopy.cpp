#include "siblings/kvb40/StoreCopy.h"

#include <optional>

namespace kvb40 {
namespace {

std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

SecurityCounts CountsOf(const SecurityContents& contents) {
  return {contents.users.size(), contents.grants.size(), contents.read_rights.size(), contents.controls.size()};
}

std::string CountsText(const SecurityCounts& counts) {
  return Counted(counts.users, "user", "users") + ", " + Counted(counts.grants, "grant", "grants") + ", " +
         Counted(counts.read_rights, "read right", "read rights") + " and " +
         Counted(counts.controls, "control right", "control rights");
}

StoreCopy CopySecurityStore(SecurityStore& source, SecurityStore& target, Replacing replacing) {
  StoreCopy copy;
  const std::optional<SecurityContents> contents = source.Contents(copy.error);
  if (!contents) return copy;
  // Whether the last run of the edits found rows it may not replace: the
  // edits may run again when the target was busy, and only the last run
  // counts.
  bool held = false;
  copy.error = target.Write([&](SecurityWriter& writer) {
    held = false;
    // Looked at inside the transaction that writes, so that what is replaced
    // or refused is what the target holds when the copy lands.
    if (!writer.Empty()) {
      if (writer.Failed()) return;
      if (replacing == Replacing::No) {
        held = true;
        writer.Refuse(target.Name() + ": already holds rights");
        return;
      }
      writer.Clear();
    }
    writer.Add(*contents);
  });
  if (held) {
    copy.end = StoreCopy::End::TargetHolds;
    std::string ignored;
    // Said after the refusal, from a read of its own: the message may miss a
    // write of another program meanwhile, never the refusal.
    if (const std::optional<SecurityContents> holds = target.Contents(ignored)) {
      copy.error = target.Name() + ": already holds " + CountsText(CountsOf(*holds));
    }
    return copy;
  }
  if (!copy.error.empty()) return copy;
  copy.end = StoreCopy::End::Copied;
  copy.copied = CountsOf(*contents);
  return copy;
}

}  // namespace kvb40
