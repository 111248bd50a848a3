// Reads arbitrary bytes as a settings file. Whatever was read must survive being written and
// read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/settings_file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kanvista::SettingsFileContent content = kanvista::ParseSettingsFile(text);
  const kanvista::SettingsFileContent again =
      kanvista::ParseSettingsFile(kanvista::FormatSettingsFile(content.keys));
  if (!again.complete || again.keys != content.keys) std::abort();
  return 0;
}
