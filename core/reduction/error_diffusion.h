#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/raster.h"
#include "core/reduction/nearest_color.h"

namespace kanvista {

enum class DitherKernel {
  FloydSteinberg,
  Stucki,
  Sierra,  // the three-row kernel
  JarvisJudiceNinke,
  StevensonArce,
  Burkes,
};

// Maps every pixel of `picture` to a palette entry, spreading each pixel's error over its
// not yet mapped neighbours by `kernel`. Rows alternate direction: the first left to right,
// the next right to left, and the kernel is mirrored with them.
void DiffuseErrors(const Raster& picture, NearestColorFinder& finder, DitherKernel kernel,
                   std::vector<std::uint8_t>& indexes);

// The light each entry was asked for, summed over the pixels a Floyd-Steinberg pass of
// `picture` mapped to it: the picture's colour plus the error it received, in linear light
// (0..1 a channel, beyond the cube by up to a quarter of it).
struct DiffusedTarget {
  double red = 0, green = 0, blue = 0;
  std::size_t pixels = 0;
};
std::vector<DiffusedTarget> DiffusedTargets(const Raster& picture, NearestColorFinder& finder);

}  // namespace kanvista
