/*
 * Maps the names of the drawing commands to their functions, for the companion program; kept apart
 * from the main table, whose entries for these names are empty.
 */
#include <string_view>

#include "app/cli/cli_command.h"

namespace kanvista::cli {

RunFunction DrawingCommand(const std::string& name) {
  struct Entry {
    std::string_view name;
    RunFunction run;
  };
  static constexpr Entry kEntries[] = {
      {"grid", RunGrid},       {"preview", RunPreview}, {"replace", RunReplace},
      {"symbols", RunSymbols}, {"pages", RunPages},     {"sheet", RunSheet},
      {"legend", RunLegend},   {"print", RunPrint},
  };
  for (const Entry& entry : kEntries)
    if (entry.name == name) return entry.run;
  return nullptr;
}

}  // namespace kanvista::cli
