/*
 * Converts text between Windows-1251, UTF-8 and UTF-16, and checks and counts UTF-8. Each
 * conversion goes through single code points: AppendUtf8 writes one as UTF-8, NextUtf8 reads one
 * and rejects malformed bytes. The functions that return bool stop at the first character they
 * cannot take, and the output string may then hold the part converted so far, so it counts only
 * after true.
 */
#include "core/text/text_encoding.h"

#include <array>
#include <cstdint>

namespace kanvista {
namespace {

// Bytes 0x80..0xFF of Windows-1251; the lower half is ASCII.
constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// Writes one to four bytes by the size of c: 0x0416 becomes D0 96. It does not check c, so callers
// must pass no surrogates and nothing above 0x10FFFF.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(char(c));
  } else if (c < 0x800) {
    out.push_back(char(0xC0 | (c >> 6)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(char(0xE0 | (c >> 12)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (c >> 18)));
    out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
}

// Decodes the character at `at`, moving `at` past it; false on malformed input.
bool NextUtf8(std::string_view text, std::size_t& at, char32_t& c) {
  const auto byte = [&](std::size_t i) { return std::uint8_t(text[i]); };
  // Read without a bounds check, so `at` must be below the text size, as the callers' loops
  // ensure.
  const std::uint8_t lead = byte(at);
  int extra = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    c = lead;
    ++at;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, minimum = 0x80, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, minimum = 0x800, c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, minimum = 0x10000, c = lead & 0x07;
  } else {
    return false;
  }
  // The lead byte and its followers must all be there: with 2 bytes left, a three-byte lead fails
  // because 2 <= 2.
  if (text.size() - at <= std::size_t(extra)) return false;
  for (int i = 1; i <= extra; ++i) {
    const std::uint8_t next = byte(at + std::size_t(i));
    if ((next & 0xC0) != 0x80) return false;
    c = (c << 6) | (next & 0x3F);
  }
  // The minimum rejects overlong forms: E0 80 80 decodes to 0, below 0x800. Surrogates are refused
  // as well, and `at` has not moved on any failure.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  at += std::size_t(extra) + 1;
  return true;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  // A guess at the size only; characters from 0x0800 up, such as 0x20AC, take three bytes and may
  // make the string grow.
  out.reserve(bytes.size() * 2);
  for (const char b : bytes) {
    const std::uint8_t byte = std::uint8_t(b);
    if (byte < 0x80)
      out.push_back(b);
    else
      AppendUtf8(out, kCp1251High[byte - 0x80]);
  }
  return out;
}

bool Utf8ToCp1251(std::string_view utf8, std::string& out) {
  out.clear();
  out.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    char32_t c = 0;
    if (!NextUtf8(utf8, at, c)) return false;
    if (c < 0x80) {
      out.push_back(char(c));
      continue;
    }
    // The Cyrillic letters are one run; the rest of the upper half is searched.
    if (c >= 0x0410 && c <= 0x044F) {
      // The run matches bytes C0 to FF in order, so 0x0416 becomes C6. That is why the search
      // below needs just the first 64 table entries.
      out.push_back(char(0xC0 + (c - 0x0410)));
      continue;
    }
    std::size_t i = 0;
    while (i < 64 && kCp1251High[i] != c) ++i;
    // The character has no place in Windows-1251, and the whole conversion fails rather than
    // putting in a substitute.
    if (i == 64) return false;
    out.push_back(char(0x80 + i));
  }
  return true;
}

bool Utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string& out) {
  // An odd byte count cannot be whole 16-bit units; this is the one failure that leaves `out` as
  // it was.
  if (bytes.size() % 2 != 0) return false;
  out.clear();
  // Enough for any input: a single unit gives at most 3 bytes from 2, a surrogate pair 4 from 4.
  out.reserve(bytes.size() * 3 / 2);
  const auto unit = [&](std::size_t i) -> char32_t {
    const std::uint8_t a = std::uint8_t(bytes[i]);
    const std::uint8_t b = std::uint8_t(bytes[i + 1]);
    return bigEndian ? char32_t((a << 8) | b) : char32_t((b << 8) | a);
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t c = unit(i);
    // A low surrogate met here has no high one before it, since a proper pair is consumed whole
    // below.
    if (c >= 0xDC00 && c <= 0xDFFF) return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 2 >= bytes.size()) return false;
      const char32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    AppendUtf8(out, c);
  }
  return true;
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t at = 0;
  char32_t c = 0;
  while (at < bytes.size())
    if (!NextUtf8(bytes, at, c)) return false;
  return true;
}

// Counts code points by skipping continuation bytes (10xxxxxx). It does not check the text, so the
// count is right only for valid UTF-8.
std::size_t Utf8Length(std::string_view utf8) {
  std::size_t count = 0;
  for (const char b : utf8)
    if ((std::uint8_t(b) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace kanvista
