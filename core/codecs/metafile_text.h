#pragma once

#include <string>
#include <string_view>

namespace kanvista {

// Windows-1251 bytes of UTF-8 text; a character the code page lacks, or a broken byte, becomes
// '?', so the rest of a thread name still survives.
std::string Utf8ToCp1251Lossy(std::string_view utf8);

// UTF-16 code units of UTF-8 text; a broken byte becomes U+FFFD.
std::u16string Utf8ToUtf16Lossy(std::string_view utf8);

// UTF-8 of UTF-16 code units; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8Lossy(std::u16string_view utf16);

}  // namespace kanvista
