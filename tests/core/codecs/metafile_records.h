#pragma once

#include <cstdint>
#include <vector>

// Walks the records of the files the writers make, for the tests to count and look into.
namespace kanvista::test {

inline std::uint16_t U16At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint16_t(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return U16At(b, at) | (std::uint32_t(U16At(b, at + 2)) << 16);
}

struct MetafileRecord {
  std::uint32_t type;  // the WMF function or the EMF record type
  std::size_t at;      // where its parameters start
  std::size_t size;    // its whole size in bytes
};

// The records of a placeable WMF after its two headers.
inline std::vector<MetafileRecord> WmfRecords(const std::vector<std::uint8_t>& b) {
  std::vector<MetafileRecord> records;
  std::size_t at = 22 + 18;
  while (at + 6 <= b.size()) {
    const std::size_t size = std::size_t(U32At(b, at)) * 2;
    if (size < 6 || at + size > b.size()) break;
    records.push_back({U16At(b, at + 4), at + 6, size});
    at += size;
  }
  return records;
}

inline std::vector<MetafileRecord> EmfRecords(const std::vector<std::uint8_t>& b) {
  std::vector<MetafileRecord> records;
  std::size_t at = 0;
  while (at + 8 <= b.size()) {
    const std::size_t size = U32At(b, at + 4);
    if (size < 8 || at + size > b.size()) break;
    records.push_back({U32At(b, at), at, size});
    at += size;
  }
  return records;
}

}  // namespace kanvista::test
