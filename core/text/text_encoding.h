#pragma once

#include <string>
#include <string_view>

namespace kanvista {

// Windows-1251, the Cyrillic 8-bit code page, to UTF-8. Every byte has a character; the one
// byte the code page leaves unassigned (0x98) becomes U+0098 so that it survives a round trip.
std::string Cp1251ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1251. False (out unspecified) when the text is not valid UTF-8 or holds a
// character the code page cannot write.
bool Utf8ToCp1251(std::string_view utf8, std::string& out);

// UTF-16 (little- or big-endian, no byte-order mark) to UTF-8. False on an odd byte count
// or an unpaired surrogate.
bool Utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string& out);

// True when the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing past
// U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The number of characters of well-formed UTF-8 text.
std::size_t Utf8Length(std::string_view utf8);

}  // namespace kanvista
