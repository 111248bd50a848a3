#pragma once

#include <optional>
#include <string>

#include "core/render/view_toggles.h"
#include "print/page_layout.h"

namespace kanvista::cli {

// "200x287": the printable width and height in whole millimetres, each at least 1.
std::optional<PrintableArea> ParsePrintableArea(const std::string& text);

// "15,10,15,10": the left, right, top and bottom margins, each 0..50 mm, into the layout.
bool ParseMargins(const std::string& text, PageLayout& layout);

// "outline,centre": the view toggles named in the list switched off in `toggles`; false, with
// the name in `unknown` when given, for a name that is none. The names are symbols, colour (or
// color), tenth (or lines), outline and centre (or marks).
bool SwitchTogglesOff(const std::string& list, ViewToggles& toggles, std::string* unknown);
// The same from all on but the top-left exclusion.
std::optional<ViewToggles> TogglesWithOff(const std::string& list);
inline constexpr const char* kToggleNames = "symbols, colour, tenth, outline, centre";

// A whole decimal number and nothing else.
std::optional<int> ParseWhole(const std::string& text);

}  // namespace kanvista::cli
