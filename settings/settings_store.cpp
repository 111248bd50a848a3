/*
 * Turns a number into eight little-endian bytes counting ten-thousandths and back, so decimals
 * beyond the fourth are lost on a round trip.
 */
#include "settings/settings_store.h"

#include <cfenv>
#include <cmath>

namespace kanvista {

std::optional<std::array<std::uint8_t, 8>> EncodeFixed4(double value) {
  const double scaled = value * 10000;
  // 2^63 is the first double past the signed 64-bit range.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9223372036854775808.0) return std::nullopt;
  const int mode = std::fegetround();
  // nearbyint follows the current rounding mode, so ties go to even only while this is set; the
  // caller's mode is restored below.
  std::fesetround(FE_TONEAREST);
  const auto integer = static_cast<std::int64_t>(std::nearbyint(scaled));
  std::fesetround(mode);
  std::array<std::uint8_t, 8> bytes{};
  const auto bits = static_cast<std::uint64_t>(integer);
  // Lowest byte first: 1.5 becomes 15000 (0x3A98), stored as 98 3A and six zero bytes.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(bits >> (8 * i));
  return bytes;
}

double DecodeFixed4(const std::array<std::uint8_t, 8>& bytes) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) bits |= std::uint64_t(bytes[i]) << (8 * i);
  return double(static_cast<std::int64_t>(bits)) / 10000;
}

}  // namespace kanvista
