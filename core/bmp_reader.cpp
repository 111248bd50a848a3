/*
 * Reports Failed for any input and leaves the output picture untouched.
 */
#include "picture_codecs.h"

namespace kanvista {

DecodeStatus DecodeBmp(std::span<const std::uint8_t>, int, DecodedPicture&) { return DecodeStatus::Failed; }

}  // namespace kanvista
