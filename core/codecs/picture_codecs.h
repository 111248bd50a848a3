#pragma once

#include <cstdint>
#include <span>

#include "core/base/raster.h"

namespace kanvista {

enum class DecodeStatus {
  Ok,
  Failed,    // not a picture of this type, or damaged
  TooLarge,  // the header names a picture wider or higher than the limit
};

struct DecodedPicture {
  Raster raster;
  // GIF only: entries of the colour map that applies to the first frame (its local map when
  // it has one, else the global one); 0 when neither exists.
  int colorMapCount = 0;
};

// Each decoder checks the size in the header against maxSide before it allocates the
// picture, so a lying header costs nothing. Every length and offset is checked against the
// bytes given; a decoder never reads outside them.
DecodeStatus DecodeBmp(std::span<const std::uint8_t> bytes, int maxSide, DecodedPicture& out);
DecodeStatus DecodeGif(std::span<const std::uint8_t> bytes, int maxSide, DecodedPicture& out);
DecodeStatus DecodeJpeg(std::span<const std::uint8_t> bytes, int maxSide, DecodedPicture& out);

}  // namespace kanvista
