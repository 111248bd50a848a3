#pragma once

#include <cmath>

namespace kanvista {

// The sRGB transfer function (IEC 61966-2-1) on channel values 0..1: from the encoded value to
// linear light, and back.
inline double SrgbToLinear(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}
inline double LinearToSrgb(double linear) {
  return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

}  // namespace kanvista
