#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kanvista {

// One thread of the catalogue, fields in file order. A new record is all zeros and empty
// texts (DMC 0, black): that is what a short line of the file leaves in its missing fields.
struct TColorTable {
  std::int32_t DmcNumber = 0;  // -1 when the file's text is not a whole number
  std::string ColorName;
  std::string ColorNameRu;
  std::string Madeira;
  std::string Anchor;
  std::string Mayflower;
  std::string JPCoats;
  std::string SPb;
  std::string Bestex;
  std::string Gamma;
  std::int32_t RgbColor = 0;  // colour value; -1 when the file's text is not a whole number
  // The file's text of DmcNumber and of RgbColor where it is not a whole number ("B5200",
  // "#F0EADA"), written back in place of the -1 until that field is edited; else empty.
  std::string DmcNumberText;
  std::string RgbColorText;

  friend bool operator==(const TColorTable&, const TColorTable&) = default;
};

using ColorTableList = std::vector<TColorTable>;

}  // namespace kanvista
