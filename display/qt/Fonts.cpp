/*
 * Turns a runtime font into a Qt font that still resolves when the named face is missing. ToQFont
 * gets its family list from FaceCandidates, which puts the requested face ahead of any look-alikes
 * in the table, and then adds a generic style hint, size and weight.
 */
#include "display/qt/Fonts.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "runtime/text/Text.h"

namespace qtdisplay {
namespace {

struct Substitutes {
  std::string_view face;  // lower case
  std::array<const char*, 5> look_alikes;
};

// Where a face is missing, these stand in for it, nearest first.
constexpr std::array<Substitutes, 3> kSubstitutes{{
    {"ms sans serif", {"Microsoft Sans Serif", "Tahoma", "Liberation Sans", "Arimo", "DejaVu Sans"}},
    {"arial", {"Liberation Sans", "Arimo", "Helvetica", "Nimbus Sans", "DejaVu Sans"}},
    {"courier new", {"Liberation Mono", "Cousine", "Courier", "Nimbus Mono PS", "DejaVu Sans Mono"}},
}};

}  // namespace

// An empty face gives an empty list, and a face outside the table gives only itself. "Arial" gives
// six names: "Arial" as written, then its five look-alikes.
QStringList FaceCandidates(const std::string& face) {
  QStringList faces;
  if (!face.empty()) faces << QString::fromLatin1(face.data(), static_cast<qsizetype>(face.size()));
  const std::string key = runtime::Lower(face, runtime::Letters::Ascii);
  for (const Substitutes& entry : kSubstitutes) {
    if (entry.face != key) continue;
    for (const char* look_alike : entry.look_alikes) faces << QString::fromLatin1(look_alike);
  }
  return faces;
}

QFont ToQFont(const runtime::Font& font) {
  QFont result;
  const QStringList faces = FaceCandidates(font.face);
  if (!faces.isEmpty()) result.setFamilies(faces);
  const bool courier = runtime::Lower(font.face, runtime::Letters::Ascii).find("courier") != std::string::npos;
  result.setStyleHint(courier ? QFont::Monospace : QFont::SansSerif);
  // A size of zero or less leaves Qt's default size in place.
  if (font.points > 0) result.setPointSize(font.points);
  // Weights are held to 100 to 900, so 0 becomes 100.
  result.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
  return result;
}

}  // namespace qtdisplay
