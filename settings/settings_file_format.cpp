/*
 * Converts between the text of a registry-style settings file and a list of keys with typed
 * values. ParseSettingsFile walks the lines and hands each value line to ReadValueLine, which
 * reads the name and leaves the data to ReadData. These helpers return nothing for text they
 * cannot read, and the parser then skips the line and marks the content incomplete.
 * FormatSettingsFile does the reverse, so a change to escapes, digits or separators has to be made
 * on both sides.
 */
#include "settings/settings_file_format.h"

#include <optional>
#include <unordered_map>

namespace kanvista {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kRoot = "HKEY_CURRENT_USER\\";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Only A to Z change, independent of the locale; the bytes of UTF-8 letters outside ASCII pass
// through as they are.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SettingsNamesEqual(text.substr(0, prefix.size()), prefix);
}

// Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
// would count as control characters.
bool IsControl(char c) { return (unsigned char)c < 0x20 || c == 0x7F; }

std::string_view Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(begin, end - begin);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = LowerAscii(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A quoted text starting at text[at] == '"'; `at` ends past the closing quote.
std::optional<std::string> ReadQuoted(std::string_view text, std::size_t& at) {
  std::string result;
  for (++at; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '"') {
      ++at;
      return result;
    }
    if (c == '\\') {
      // A backslash at the very end has nothing to escape.
      if (++at == text.size()) return std::nullopt;
      switch (text[at]) {
        case '\\':
          result += '\\';
          break;
        case '"':
          result += '"';
          break;
        case 'n':
          result += '\n';
          break;
        case 'r':
          result += '\r';
          break;
        default:
          // An unknown escape refuses the whole text rather than losing the backslash without
          // notice.
          return std::nullopt;
      }
    } else if (IsControl(c) && c != '\t') {
      // A raw tab is let through because AppendQuoted writes tabs unescaped.
      return std::nullopt;
    } else {
      result += c;
    }
  }
  return std::nullopt;  // no closing quote
}

std::optional<SettingsValue> ReadData(std::string_view data) {
  SettingsValue value;
  if (!data.empty() && data[0] == '"') {
    std::size_t at = 0;
    std::optional<std::string> text = ReadQuoted(data, at);
    // Nothing may follow the closing quote, or part of the line would be dropped silently.
    if (!text || at != data.size()) return std::nullopt;
    value.type = SettingsValueType::String;
    value.text = std::move(*text);
    return value;
  }
  if (StartsWithNoCase(data, "dword:")) {
    // Always eight digits, so that a line cut short is not taken for a smaller number.
    const std::string_view digits = data.substr(6);
    if (digits.size() != 8) return std::nullopt;
    std::uint32_t number = 0;
    for (char c : digits) {
      const int digit = HexDigit(c);
      if (digit < 0) return std::nullopt;
      // Each digit moves the earlier ones up four bits: "0000001f" goes from 1 to 1 * 16 + 15 =
      // 31. Eight digits fill the 32 bits exactly, so nothing is shifted out.
      number = number << 4 | std::uint32_t(digit);
    }
    value.type = SettingsValueType::Dword;
    value.dword = number;
    return value;
  }
  if (StartsWithNoCase(data, "hex:")) {
    value.type = SettingsValueType::Binary;
    std::string_view bytes = data.substr(4);
    // An empty list is valid and gives no bytes. Each byte needs two digits: "58,48" gives 0x58
    // and 0x48.
    while (!bytes.empty()) {
      if (bytes.size() < 2) return std::nullopt;
      const int high = HexDigit(bytes[0]);
      const int low = HexDigit(bytes[1]);
      if (high < 0 || low < 0) return std::nullopt;
      value.bytes.push_back(std::uint8_t(high << 4 | low));
      bytes.remove_prefix(2);
      if (bytes.empty()) break;
      // A comma promises another byte, so "58," is refused as a line cut short.
      if (bytes[0] != ',' || bytes.size() == 1) return std::nullopt;
      bytes.remove_prefix(1);
    }
    return value;
  }
  return std::nullopt;  // a type this store does not know
}

std::optional<SettingsValue> ReadValueLine(std::string_view line) {
  // ReadQuoted skips the first character unchecked; the caller makes sure that it is a quote.
  std::size_t at = 0;
  std::optional<std::string> name = ReadQuoted(line, at);
  if (!name || name->empty()) return std::nullopt;
  // Blanks around the equals sign are allowed, as a hand-edited file may have them.
  std::string_view rest = Trim(line.substr(at));
  if (rest.empty() || rest[0] != '=') return std::nullopt;
  std::optional<SettingsValue> value = ReadData(Trim(rest.substr(1)));
  if (value) value->name = std::move(*name);
  return value;
}

// Line breaks have to be escaped because the parser splits the text at each line feed before it
// looks at quotes. Other control characters are not caught here; callers keep them out with
// IsStorableText.
void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  out += '"';
}

}  // namespace

bool SettingsNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool IsStorableText(std::string_view text) {
  for (char c : text)
    if (IsControl(c) && c != '\t' && c != '\n' && c != '\r') return false;
  return true;
}

bool IsValidKeyPath(std::string_view path) {
  if (path.empty() || path.front() == '\\' || path.back() == '\\') return false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsControl(path[i])) return false;
    // Looking one character ahead stays inside the path, since its last character is known not to
    // be a backslash.
    if (path[i] == '\\' && path[i + 1] == '\\') return false;
  }
  return true;
}

// The pointer leads into `keys` and is no longer valid once the vector reallocates; null means no
// such key.
SettingsKey* FindSettingsKey(std::vector<SettingsKey>& keys, std::string_view path) {
  for (SettingsKey& key : keys)
    if (SettingsNamesEqual(key.path, path)) return &key;
  return nullptr;
}

SettingsValue* FindSettingsValue(SettingsKey& key, std::string_view name) {
  for (SettingsValue& value : key.values)
    if (SettingsNamesEqual(value.name, name)) return &value;
  return nullptr;
}

SettingsFileContent ParseSettingsFile(std::string_view text) {
  SettingsFileContent content;
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());

  // Lower-cased paths and names to their places, so that a large file reads in linear time.
  std::unordered_map<std::string, std::size_t> keyIndex;
  // Entry i belongs to `content.keys[i]`, so both vectors have to grow together.
  std::vector<std::unordered_map<std::string, std::size_t>> valueIndex;
  SettingsKey* current = nullptr;
  std::unordered_map<std::string, std::size_t>* currentIndex = nullptr;
  bool headerSeen = false;
  std::size_t lineNumber = 0;
  // Used only for a missing header: it ends the parse, while `skip` goes on with the next line.
  const auto fail = [&] {
    content.complete = false;
    content.badLine = lineNumber;
    return content;
  };
  // A bad line is skipped; the first one is remembered.
  const auto skip = [&] {
    if (content.complete) content.badLine = lineNumber;
    content.complete = false;
  };

  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its line feed; the rest of the text is then taken, which ends the
    // loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Files with CRLF line ends leave a carriage return here, and Trim would not remove it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;

    if (!headerSeen) {
      // Unlike the root name, the header has to match in case as well. Blank lines and comments
      // may stand before it.
      if (line != kHeader) return fail();
      headerSeen = true;
      continue;
    }
    if (line[0] == '[') {
      // The values under a key line that cannot be read belong to no key we know.
      current = nullptr;
      currentIndex = nullptr;
      if (line.size() < 2 || line.back() != ']') {
        skip();
        continue;
      }
      const std::string_view inner = line.substr(1, line.size() - 2);
      const std::string_view path =
          StartsWithNoCase(inner, kRoot) ? inner.substr(kRoot.size()) : std::string_view();
      if (!IsValidKeyPath(path)) {
        skip();
        continue;
      }
      // For a path seen before, in whatever case, nothing is added and `place` gives the first
      // key's index, so the values that follow join that key.
      const auto [place, added] = keyIndex.try_emplace(LowerAscii(path), content.keys.size());
      if (added) {
        content.keys.push_back(SettingsKey{std::string(path), {}});
        valueIndex.emplace_back();
      }
      // The pointers are taken after the vectors have grown, as growing may move their elements.
      // They stay good until the next key line, the only place where a key is added.
      current = &content.keys[place->second];
      currentIndex = &valueIndex[place->second];
      continue;
    }
    std::optional<SettingsValue> value;
    // A value before the first key line, or under an unreadable one, has no key to go to and is
    // skipped as a bad line.
    if (line[0] == '"' && current != nullptr) value = ReadValueLine(line);
    if (!value) {
      skip();
      continue;
    }
    const auto [place, added] =
        currentIndex->try_emplace(LowerAscii(value->name), current->values.size());
    if (added) {
      current->values.push_back(std::move(*value));
    } else {
      // The later data wins, but the first spelling of the name stays along with its place.
      std::string firstName = std::move(current->values[place->second].name);
      current->values[place->second] = std::move(*value);
      current->values[place->second].name = std::move(firstName);
    }
  }
  ++lineNumber;
  // Reached without a header when the text is empty or holds only blank lines and comments; for an
  // empty text the bad line is 1.
  if (!headerSeen) return fail();
  return content;
}

std::string FormatSettingsFile(const std::vector<SettingsKey>& keys) {
  static const char* const kHexDigits = "0123456789abcdef";
  std::string out(kHeader);
  out += '\n';
  for (const SettingsKey& key : keys) {
    out += "\n[";
    out += kRoot;
    out += key.path;
    out += "]\n";
    for (const SettingsValue& value : key.values) {
      AppendQuoted(out, value.name);
      out += '=';
      switch (value.type) {
        case SettingsValueType::String:
          AppendQuoted(out, value.text);
          break;
        case SettingsValueType::Dword:
          out += "dword:";
          // Going from the top four bits down writes leading zeros too: 7 becomes 00000007, the
          // eight digits ReadData insists on.
          for (int shift = 28; shift >= 0; shift -= 4)
            out += kHexDigits[(value.dword >> shift) & 15];
          break;
        case SettingsValueType::Binary:
          out += "hex:";
          for (std::size_t i = 0; i < value.bytes.size(); ++i) {
            if (i > 0) out += ',';
            // High digit first, as ReadData expects: the byte 0x5A is written as 5a.
            out += kHexDigits[value.bytes[i] >> 4];
            out += kHexDigits[value.bytes[i] & 15];
          }
          break;
      }
      out += '\n';
    }
  }
  return out;
}

}  // namespace kanvista
