/*
 * Packs and unpacks integers byte by byte with shifts, so the result is little-endian on any host
 * and needs no alignment; the 32-bit writers send the low half first through the 16-bit ones.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kanvista {

// Little-endian values into a growing byte buffer, as both metafile formats store them.
inline void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(std::uint8_t(value));
  out.push_back(std::uint8_t(value >> 8));
}
inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, std::uint16_t(value));
  PutU16(out, std::uint16_t(value >> 16));
}
// Overwrites bytes already present and never grows the buffer: at + 2 must not exceed its size.
inline void SetU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
  out[at] = std::uint8_t(value);
  out[at + 1] = std::uint8_t(value >> 8);
}
inline void SetU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  SetU16(out, at, std::uint16_t(value));
  SetU16(out, at + 2, std::uint16_t(value >> 16));
}
inline std::uint32_t GetU32(const void* at) {
  const auto* p = static_cast<const std::uint8_t*>(at);
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}

}  // namespace kanvista
