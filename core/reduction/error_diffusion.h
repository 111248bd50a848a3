#pragma once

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

}  // namespace kanvista
