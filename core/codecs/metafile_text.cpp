/*
 * Converts text between UTF-8 and the encodings of metafile strings without ever failing: what
 * cannot be converted is replaced and the walk goes on. Both conversions from UTF-8 step through
 * NextCodePoint, which always advances by at least one byte, so their loops end.
 */
#include "core/codecs/metafile_text.h"

#include <cstdint>

#include "core/text/text_encoding.h"

namespace kanvista {
namespace {

// The next code point of `utf8` from `at`, which moves past it; U+FFFD for a broken sequence
// (which then takes one byte).
char32_t NextCodePoint(std::string_view utf8, std::size_t& at, std::size_t& length) {
  const auto lead = std::uint8_t(utf8[at]);
  // The lead byte's top bits give the length; a stray continuation byte gives 0.
  length = lead < 0x80         ? 1
           : (lead >> 5) == 6  ? 2
           : (lead >> 4) == 14 ? 3
           : (lead >> 3) == 30 ? 4
                               : 0;
  // The size test comes first, so a sequence cut off by the end is never passed on as a shorter
  // one.
  if (length == 0 || at + length > utf8.size() || !IsValidUtf8(utf8.substr(at, length))) {
    length = 1;
    ++at;
    return 0xFFFD;
  }
  // The mask strips the length bits. For E2 82 AC it leaves 2, and the loop makes that 0x82, then
  // 0x20AC.
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (std::uint8_t(utf8[at + i]) & 0x3F);
  at += length;
  return code;
}

// Does not check for surrogates; the caller has to replace them first.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string Utf8ToCp1251Lossy(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::size_t start = at;
    std::size_t length = 0;
    const char32_t code = NextCodePoint(utf8, at, length);
    std::string bytes;
    // Converting one character at a time limits a failure to one '?'. A genuine U+FFFD in the
    // input also becomes '?'.
    if (code != 0xFFFD && Utf8ToCp1251(utf8.substr(start, length), bytes))
      out += bytes;
    else
      out += '?';
  }
  return out;
}

std::u16string Utf8ToUtf16Lossy(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    std::size_t length = 0;
    const char32_t code = NextCodePoint(utf8, at, length);
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600 after the subtraction, giving the pair D83D DE00.
      out += char16_t(0xD800 + ((code - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out += char16_t(code);
    }
  }
  return out;
}

std::string Utf16ToUtf8Lossy(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t code = utf16[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] < 0xE000) {
      // Both halves are consumed here, hence the extra step of the index.
      code = 0x10000 + ((code - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code < 0xE000) {
      code = 0xFFFD;
    }
    AppendUtf8(out, code);
  }
  return out;
}

}  // namespace kanvista
