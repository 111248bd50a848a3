#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/color.h"

namespace kanvista::test {

struct GifFrameSpec {
  int left = 0;
  int top = 0;
  int width = 1;
  int height = 1;
  bool interlaced = false;
  std::vector<ColorValue> localMap;   // empty: none; else a power of two entries, 2..256
  std::vector<std::uint8_t> indexes;  // width x height, rows from the top
  int transparentIndex = -1;          // written in a graphic control block when >= 0
  // A graphic control block is also written for a delay of 0 or more (hundredths of a
  // second), a wait for user input or a disposal other than 0.
  int delay = -1;
  bool userInput = false;
  int disposal = 0;
};

struct GifFields {
  int width = 1;
  int height = 1;
  std::vector<ColorValue> globalMap;  // empty: none
  int background = 0;
  std::vector<GifFrameSpec> frames;
};

// Encodes with giflib; an interlaced frame's rows are written in the interlaced order.
std::string EncodeTestGif(const GifFields& fields);

// The offset of the first image descriptor (','), after the screen, its map and any
// extensions; npos when there is none.
std::size_t GifImageDescriptorAt(const std::string& gif);

}  // namespace kanvista::test
