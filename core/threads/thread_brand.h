#pragma once

#include <array>
#include <string>

#include "core/threads/color_table.h"

namespace kanvista {

// The equivalent-thread brands of the list CB_VidNitka, in its order; the list's selected
// index is the brand index used throughout.
inline constexpr std::array<const char*, 7> kThreadBrandNames = {
    "Madeira", "Anchor", "Mayflower", "J&P Coats", "СПб", "Китай (Bestex)", "Гамма"};
inline constexpr int kThreadBrandCount = int(kThreadBrandNames.size());
inline constexpr int kDefaultThreadBrand = 1;  // Anchor

// The brand's name as the list shows it; empty for an index outside the list (nothing
// selected).
std::string ThreadBrandName(int brandIndex);

// The thread's code of that brand; empty for an index outside the list.
const std::string& ThreadBrandCode(const TColorTable& thread, int brandIndex);

}  // namespace kanvista
