/*
 * Turns colour values into text, as hexadecimal digits or as a decimal number.
 */
#include "core/base/color.h"

namespace kanvista {

std::string ColorToHex(ColorValue color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const std::uint8_t channels[3] = {RedOf(color), GreenOf(color), BlueOf(color)};
  std::string text(6, '0');
  for (int i = 0; i < 3; ++i) {
    // The high half byte comes first: 200 is 12 * 16 + 8 and becomes "C8".
    text[2 * i] = kDigits[channels[i] >> 4];
    text[2 * i + 1] = kDigits[channels[i] & 0xF];
  }
  return text;
}

std::string ColorToDecimal(ColorValue color) { return std::to_string(color); }

}  // namespace kanvista
