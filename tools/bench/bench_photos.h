#pragma once

#include <filesystem>
#include <optional>

#include "core/base/raster.h"

namespace kanvista::bench {

// The 24-bit BMP at `path` (one of the photographs of the data folder, at most 800 pixels a
// side) as a picture; nothing when it does not decode.
std::optional<Raster> DecodedPhotograph(const std::filesystem::path& path);

}  // namespace kanvista::bench
