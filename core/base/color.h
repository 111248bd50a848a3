#pragma once

#include <cstdint>
#include <string>

namespace kanvista {

// A colour value packs the channels as R + G * 256 + B * 65536: red in the lowest byte,
// the top byte always 0. Fields that allow "no colour" hold it as a signed -1.
using ColorValue = std::uint32_t;

constexpr ColorValue kWhite = 16777215;
constexpr ColorValue kBlack = 0;
constexpr std::int32_t kNoColor = -1;

constexpr ColorValue MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return ColorValue(red) | (ColorValue(green) << 8) | (ColorValue(blue) << 16);
}
constexpr std::uint8_t RedOf(ColorValue color) { return std::uint8_t(color & 0xFF); }
constexpr std::uint8_t GreenOf(ColorValue color) { return std::uint8_t((color >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(ColorValue color) { return std::uint8_t((color >> 16) & 0xFF); }

// Brightness 0..100: the integer part of (R + G + B) / 7.65, done in integers.
constexpr std::uint8_t ColorBrightness(ColorValue color) {
  return std::uint8_t((unsigned(RedOf(color)) + GreenOf(color) + BlueOf(color)) * 20 / 153);
}
constexpr bool IsDark(ColorValue color) { return ColorBrightness(color) < 50; }

// Six upper-case hexadecimal digits, red first: 255 -> "FF0000".
std::string ColorToHex(ColorValue color);

// The plain unsigned decimal text of a colour value.
std::string ColorToDecimal(ColorValue color);

}  // namespace kanvista
