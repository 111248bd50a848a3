#pragma once

#include <cstdint>

#include "core/render/drawing_surface.h"
#include "core/render/vector_picture.h"

namespace kanvista {

// x' = x * scaleX + offsetX, y' = y * scaleY + offsetY, from one picture's units into another's.
struct PictureTransform {
  double scaleX = 1;
  double scaleY = 1;
  double offsetX = 0;
  double offsetY = 0;

  // The map of a picture's extent onto a box.
  static PictureTransform Stretch(PictureSize extent, const PictureRect& into);
  // This map followed by `outer`.
  PictureTransform Then(const PictureTransform& outer) const;

  PicturePoint Map(PicturePoint point) const;
  PictureRect Map(const PictureRect& box) const;
  // A pen width or a corner size; a length that was not 0 stays at least 1.
  std::int32_t MapLength(std::int32_t length) const;
  // A font height keeps its sign and never becomes 0, which would mean the default size.
  std::int32_t MapFontHeight(std::int32_t height) const;
};

// Pictures nested deeper than this are not drawn: a picture that stretches itself would
// otherwise never end.
constexpr int kMaxPictureNesting = 16;

// Plays a picture onto a surface that cannot stretch pictures of its own (a metafile being
// written): every stretched picture is drawn in place with its transform applied, starting
// from the default pen, brush and font, and the outer ones are set again after it.
void PlayFlattened(const VectorPicture& picture, DrawingSurface& target,
                   const PictureTransform& transform = {});

}  // namespace kanvista
