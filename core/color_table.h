#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kanvista {

// One thread of the catalogue, fields in file order.
struct TColorTable {
  std::int32_t DmcNumber = -1;
  std::string ColorName;
  std::string ColorNameRu;
  std::string Madeira;
  std::string Anchor;
  std::string Mayflower;
  std::string JPCoats;
  std::string SPb;
  std::string Bestex;
  std::string Gamma;
  std::int32_t RgbColor = -1;

  friend bool operator==(const TColorTable&, const TColorTable&) = default;
};

using ColorTableList = std::vector<TColorTable>;

}  // namespace kanvista
