#pragma once
// The Qt font for a runtime font. Faces that a machine may lack are asked for
// together with their nearest look-alikes, so that the nearest installed face
// is used: "MS Sans Serif" falls back to other sans-serif screen faces, "Arial"
// to its metric twins. GUI thread.

#include <QFont>
#include <QStringList>

#include "runtime/description/WindowDescription.h"

namespace qtdisplay {

QFont ToQFont(const runtime::Font& font);

// The faces asked for, the named one first.
QStringList FaceCandidates(const std::string& face);

}  // namespace qtdisplay
