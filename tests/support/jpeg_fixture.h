#pragma once

#include <string>

#include "core/base/raster.h"

namespace kanvista::test {

enum class JpegKind {
  Baseline,
  Progressive,
  Grey,       // one channel: the mean of R, G and B
  AdobeCmyk,  // inverted CMYK with the Adobe marker, as Adobe writes it
  PlainCmyk,  // CMYK ink amounts without the Adobe marker
  Ycck,       // inverted CMYK stored as YCCK
  ManyScans,  // progressive, one scan per coefficient and channel: 192 scans
};

// Encodes `picture` with libjpeg at the highest quality.
std::string EncodeTestJpeg(const Raster& picture, JpegKind kind);

// The offset of the frame header marker (FF C0 or FF C2); its height follows at + 5 and its
// width at + 7, both big-endian.
std::size_t JpegFrameHeaderAt(const std::string& jpeg);

// Rewrites the size in the frame header.
std::string WithJpegSize(std::string jpeg, int width, int height);

}  // namespace kanvista::test
