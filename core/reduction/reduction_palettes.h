#pragma once

#include <vector>

#include "core/base/color.h"

namespace kanvista {

// The fixed palettes the colour reducer offers, in their entry order.

// The 20 static colours of the Windows default system palette: the first ten and the last
// ten entries of its 256.
std::vector<ColorValue> WindowsSystemPalette();

// The four greys of the Windows two-bit grey palette: 0, 128, 192, 255.
std::vector<ColorValue> WindowsGreyPalette();

// Black, then white.
std::vector<ColorValue> MonochromePalette();

// The 256 greys (v, v, v), v = 0..255 in order.
std::vector<ColorValue> GreyscalePalette();

// The 216 colours whose channels each take one of 0, 51, 102, 153, 204, 255; red varies
// fastest.
std::vector<ColorValue> WebPalette();

}  // namespace kanvista
