/*
 * Maps a brand index to the brand's name and to the thread field that holds its code.
 */
#include "core/threads/thread_brand.h"

namespace kanvista {

std::string ThreadBrandName(int brandIndex) {
  if (brandIndex < 0 || brandIndex >= kThreadBrandCount) return {};
  return kThreadBrandNames[std::size_t(brandIndex)];
}

const std::string& ThreadBrandCode(const TColorTable& thread, int brandIndex) {
  // Static, so that the returned reference outlives the call.
  static const std::string kNone;
  // The cases must keep the order of kThreadBrandNames.
  switch (brandIndex) {
    case 0:
      return thread.Madeira;
    case 1:
      return thread.Anchor;
    case 2:
      return thread.Mayflower;
    case 3:
      return thread.JPCoats;
    case 4:
      return thread.SPb;
    case 5:
      return thread.Bestex;
    case 6:
      return thread.Gamma;
    default:
      return kNone;
  }
}

}  // namespace kanvista
