#pragma once

#include <QFont>

#include "core/render/drawing_surface.h"

namespace kanvista {

// The Qt font of a picture font, with its pixel size in picture units. A cell height (positive
// height) is turned into the em size by the face's own ascent and descent.
QFont ToQFont(const PictureFont& font);

// The em size in picture units that ToQFont gives, unrounded.
double EmHeightOf(const PictureFont& font);

}  // namespace kanvista
