/*
 * Reads a whole file into memory and decodes it as a BMP with a limit of 800, turning any status
 * other than Ok into an empty result.
 */
#include "tools/bench/bench_photos.h"

#include <string>

#include "core/codecs/picture_codecs.h"
#include "tools/bench/bench_data.h"

namespace kanvista::bench {

std::optional<Raster> DecodedPhotograph(const std::filesystem::path& path) {
  const std::string bytes = ReadBytes(path);
  DecodedPicture decoded;
  if (DecodeBmp({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 800,
                decoded) != DecodeStatus::Ok)
    return std::nullopt;
  return std::move(decoded.raster);
}

}  // namespace kanvista::bench
