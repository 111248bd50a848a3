/*
 * Turns the text of the print options into numbers, page areas, margins and view toggles. Lists
 * are cut up by Split and numbers go through ParseWhole, and a text that does not fit is reported
 * by an empty result or false, with the wording of the message left to the caller.
 */
#include "app/cli/cli_print_options.h"

#include <array>
#include <sstream>
#include <vector>

#include "core/text/number_parse.h"

namespace kanvista::cli {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  // getline gives no part after a final separator, so it is added here: "15,10,15," yields four
  // parts, the last one empty. An empty text yields none.
  if (!text.empty() && text.back() == separator) parts.push_back("");
  return parts;
}

struct ToggleName {
  const char* name;
  ViewToggle toggle;
};

// The grid's names first; "lines" and "marks" were the sheet's first names and still serve.
constexpr std::array<ToggleName, 8> kToggleNameTable = {{{"symbols", ViewToggle::Symbols},
                                                         {"colour", ViewToggle::CellColor},
                                                         {"color", ViewToggle::CellColor},
                                                         {"tenth", ViewToggle::TenthLines},
                                                         {"lines", ViewToggle::TenthLines},
                                                         {"outline", ViewToggle::CellOutline},
                                                         {"centre", ViewToggle::CentreMarks},
                                                         {"marks", ViewToggle::CentreMarks}}};

}  // namespace

std::optional<int> ParseWhole(const std::string& text) { return ReadWholeNumber(text); }

std::optional<PrintableArea> ParsePrintableArea(const std::string& text) {
  const std::vector<std::string> parts = Split(text, 'x');
  // "200x287" gives two parts; "200" gives one and "200x287x1" three, and both are refused.
  if (parts.size() != 2) return std::nullopt;
  const std::optional<int> width = ParseWhole(parts[0]), height = ParseWhole(parts[1]);
  if (!width || !height || *width < 1 || *height < 1) return std::nullopt;
  return PrintableArea{*width, *height};
}

bool ParseMargins(const std::string& text, PageLayout& layout) {
  const std::vector<std::string> parts = Split(text, ',');
  if (parts.size() != 4) return false;
  // Collected here first, so that a bad fourth margin leaves the layout as it was.
  std::array<std::int32_t, 4> margins{};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::optional<int> margin = ParseWhole(parts[i]);
    if (!margin || *margin < 0 || *margin > kMaxMarginMm) return false;
    margins[i] = *margin;
  }
  layout.MarginLeft = margins[0];
  layout.MarginRight = margins[1];
  layout.MarginTop = margins[2];
  layout.MarginBottom = margins[3];
  return true;
}

// Names are handled from left to right, so with "outline,foo" outline is already off when foo
// makes the result false. An empty list changes nothing and is a success.
bool SwitchTogglesOff(const std::string& list, ViewToggles& toggles, std::string* unknown) {
  for (const std::string& name : Split(list, ',')) {
    bool known = false;
    for (const ToggleName& entry : kToggleNameTable)
      if (name == entry.name) {
        toggles.Set(entry.toggle, false);
        known = true;
      }
    if (!known) {
      if (unknown) *unknown = name;
      return false;
    }
  }
  return true;
}

std::optional<ViewToggles> TogglesWithOff(const std::string& list) {
  ViewToggles toggles;
  // BareTopLeft has no name in the table, so the list cannot reach it and it is switched off here.
  toggles.Set(ViewToggle::BareTopLeft, false);
  if (!SwitchTogglesOff(list, toggles, nullptr)) return std::nullopt;
  return toggles;
}

}  // namespace kanvista::cli
