#pragma once

#include <string>

namespace kanvista {

// The value's decimal text (the shortest that reads back as the same double, so 0.15 is
// 0.15) rounded once, halves away from zero, to at most `precision` significant digits and
// `decimals` decimals, then written with exactly `decimals` digits after a decimal comma.
// An integer part longer than `precision` digits is written in exponent notation instead.
std::string FormatFixed(double value, int precision, int decimals);

// The same digit by digit, for any value; FormatFixed takes a quicker road where it gives
// the same text. Precision from 1, decimals 0 to 30.
std::string FormatFixedExact(double value, int precision, int decimals);

// Drops the trailing zeros of the fraction, then a bare decimal comma: "12,500" -> "12,5",
// "10,0" -> "10". Exponent notation comes back unchanged.
std::string TrimZeros(const std::string& text);

}  // namespace kanvista
