#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kanvista {

// The number a user typed, with the comma as the only decimal separator: optional blanks, an
// optional sign, digits with an optional comma and fraction, an optional exponent ("E" or
// "e", optional sign, digits), optional blanks. Anything else, an empty text and a value too
// large for a double give `fallback`; a value too small for a double gives zero. Blanks are
// spaces only.
double StrToFloatDef(std::string_view text, double fallback);

// A whole decimal number: an optional minus sign and digits, nothing else, within the 32-bit
// range.
std::optional<std::int32_t> ReadWholeNumber(std::string_view text);
// The same with `fallback` for any other text.
std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback);

}  // namespace kanvista
