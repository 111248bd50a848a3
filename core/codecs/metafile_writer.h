#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/render/vector_picture.h"

namespace kanvista {

enum class MetafileFormat { Wmf, Emf };

// A name ending in ".wmf" in any letter case is a Windows Metafile, any other an Enhanced one.
MetafileFormat MetafileFormatFor(const std::string& fileName);

// The frame of both formats is the picture's extent at 96 units per inch. Nested pictures are
// written flattened.
//
// A Windows Metafile with the 22-byte placeable header. Its coordinates are 16-bit: when the
// picture does not fit, it is written in a coarser unit (coordinates, box and units per inch
// all divided by the smallest factor of 96 that makes everything fit). False, with `out`
// unspecified, when even 1 unit per inch would not fit or a record is beyond the format.
bool EncodeWmf(const VectorPicture& picture, std::vector<std::uint8_t>& out);
// The measurer gives the character advances that EMF text carries; without one they are
// estimated.
bool EncodeEmf(const VectorPicture& picture, std::vector<std::uint8_t>& out,
               TextMeasurer* measurer = nullptr);

// Encodes by the name and writes through a temporary file in the same folder; false leaves any
// old file as it was.
bool SaveMetafile(const VectorPicture& picture, const std::string& fileName,
                  TextMeasurer* measurer = nullptr);

}  // namespace kanvista
