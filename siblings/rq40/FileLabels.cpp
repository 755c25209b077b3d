// The labels of the suite's data files: three- and four-letter codes of the
// data dictionary. A file's code is the stem of its subject ("NOM" payroll,
// "EMP" employees, ...) alone for its main file and with one letter more for
// the files that belong to it ("NOMA", "NOMC", ...), taken in a fixed order so
// that every file keeps its label from one run to the next.

#include <array>
#include <cstddef>
#include <cstring>

#include "siblings/rq40/Rq40.h"

namespace rq40 {
namespace {

constexpr std::array<const char*, 25> kStems = {
    "ACT", "ADM", "BAN", "CAJ", "CLI", "CNT", "CTA", "DEP", "EMP", "FAC", "GAS", "INV", "LIQ",
    "MOV", "NOM", "ORD", "PAG", "PER", "PRE", "PRV", "REC", "SAL", "TES", "VAC", "VEN",
};
// The letters of the dependent files, after the main file of a stem.
constexpr char kDependents[] = "NACDEGHLMPRST";
constexpr std::size_t kFilesPerStem = 1 + sizeof(kDependents) - 1;
static_assert(kStems.size() * kFilesPerStem >= kFileManagers, "not enough codes for every data file");

using Label = std::array<char, 5>;  // four letters at most and the zero byte

std::array<Label, kFileManagers> BuildLabels() {
  std::array<Label, kFileManagers> labels{};
  for (std::size_t index = 0; index < kFileManagers; ++index) {
    const char* stem = kStems[index / kFilesPerStem];
    const std::size_t dependent = index % kFilesPerStem;
    Label& label = labels[index];
    std::memcpy(label.data(), stem, 3);
    if (dependent > 0) label[3] = kDependents[dependent - 1];
  }
  return labels;
}

}  // namespace

const char* FileLabel(std::size_t index) {
  static const std::array<Label, kFileManagers> labels = BuildLabels();
  if (index >= kFileManagers) return nullptr;
  return labels[index].data();
}

}  // namespace rq40
