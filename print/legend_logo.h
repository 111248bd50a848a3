#pragma once

#include <memory>

#include "core/render/vector_picture.h"

namespace kanvista {

// The program's logo as a vector picture, for the legend's header: a piece of canvas with a
// red cross-stitch heart, as in the painted logo of the window icons. Square.
std::shared_ptr<const VectorPicture> LegendLogo();

}  // namespace kanvista
