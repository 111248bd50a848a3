/*
 * Builds fixed palettes from constants or simple loops, each call returning a fresh vector that
 * the caller owns and whose order decides the index of every colour.
 */
#include "core/reduction/reduction_palettes.h"

namespace kanvista {

std::vector<ColorValue> WindowsSystemPalette() {
  return {
      MakeColor(0, 0, 0),       MakeColor(128, 0, 0),     MakeColor(0, 128, 0),
      MakeColor(128, 128, 0),   MakeColor(0, 0, 128),     MakeColor(128, 0, 128),
      MakeColor(0, 128, 128),   MakeColor(192, 192, 192), MakeColor(192, 220, 192),
      MakeColor(166, 202, 240), MakeColor(255, 251, 240), MakeColor(160, 160, 164),
      MakeColor(128, 128, 128), MakeColor(255, 0, 0),     MakeColor(0, 255, 0),
      MakeColor(255, 255, 0),   MakeColor(0, 0, 255),     MakeColor(255, 0, 255),
      MakeColor(0, 255, 255),   MakeColor(255, 255, 255),
  };
}

// The four entries of the system palette whose channels are equal, darkest first; (160, 160, 164)
// is left out, being slightly blue.
std::vector<ColorValue> WindowsGreyPalette() {
  return {MakeColor(0, 0, 0), MakeColor(128, 128, 128), MakeColor(192, 192, 192),
          MakeColor(255, 255, 255)};
}

std::vector<ColorValue> MonochromePalette() { return {kBlack, kWhite}; }

std::vector<ColorValue> GreyscalePalette() {
  std::vector<ColorValue> palette;
  palette.reserve(256);
  // Index equals grey level, the order in which NearestColorFinder can answer by arithmetic
  // without lists.
  for (int v = 0; v < 256; ++v)
    palette.push_back(MakeColor(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)));
  return palette;
}

std::vector<ColorValue> WebPalette() {
  std::vector<ColorValue> palette;
  palette.reserve(216);
  // Red runs fastest, so a colour sits at r + 6 * g + 36 * b: (51, 102, 255) has steps 1, 2, 5 and
  // index 193. The top step gives 5 * 51 = 255, which still fits a byte.
  for (int b = 0; b < 6; ++b)
    for (int g = 0; g < 6; ++g)
      for (int r = 0; r < 6; ++r)
        palette.push_back(
            MakeColor(std::uint8_t(r * 51), std::uint8_t(g * 51), std::uint8_t(b * 51)));
  return palette;
}

}  // namespace kanvista
