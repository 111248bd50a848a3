#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kanvista {

// The settings file is a registry export, so that a user can read and edit it:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Kanvista\Options]
//   "LastFileName"="/home/anna/rose.bmp"
//   "KoeffWHCells"=dword:00000007
//   "Krest_mm"=hex:58,48,00,00,00,00,00,00
//
// Strings escape the backslash and the double quote with a backslash, and line breaks as \n
// and \r. Blank lines and lines starting with ';' are skipped. Key paths and value names
// compare without regard to ASCII case, as in the registry.

enum class SettingsValueType { String, Dword, Binary };

struct SettingsValue {
  std::string name;
  SettingsValueType type = SettingsValueType::String;
  std::string text;  // String
  std::uint32_t dword = 0;
  std::vector<std::uint8_t> bytes;  // Binary
  bool operator==(const SettingsValue&) const = default;
};

struct SettingsKey {
  std::string path;  // below HKEY_CURRENT_USER: "Software\\Kanvista\\Options"
  std::vector<SettingsValue> values;
  bool operator==(const SettingsKey&) const = default;
};

struct SettingsFileContent {
  // Keys in file order. A key given twice is merged into its first place, and a value given
  // twice keeps its first place with the later data.
  std::vector<SettingsKey> keys;
  // False when some line is not in the format. Such lines are skipped (with the values under
  // a key line that cannot be read); a file without the header line is read no further.
  bool complete = true;
  std::size_t badLine = 0;  // the first bad line, 1-based
};

SettingsFileContent ParseSettingsFile(std::string_view text);

// The file text of `keys`, each key followed by its values in order. Every name and string
// must be storable (IsStorableText); key paths must be valid (IsValidKeyPath).
std::string FormatSettingsFile(const std::vector<SettingsKey>& keys);

// Text the file can hold: no control characters but tab, line feed and carriage return.
bool IsStorableText(std::string_view text);
// Non-empty backslash-separated names, none of them empty, without control characters.
bool IsValidKeyPath(std::string_view path);

bool SettingsNamesEqual(std::string_view a, std::string_view b);
SettingsKey* FindSettingsKey(std::vector<SettingsKey>& keys, std::string_view path);
SettingsValue* FindSettingsValue(SettingsKey& key, std::string_view name);

}  // namespace kanvista
