#pragma once

#include <span>
#include <string>

namespace kanvista {

// Writes `bytes` to `path` through a temporary file in the same folder that is flushed,
// synced and then renamed over the target, so the target is either the old file or the new
// one, never a torn mix. Returns false (leaving the old file) on any failure.
bool WriteFileAtomically(const std::string& path, std::span<const unsigned char> bytes);
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

enum class ReadStatus { Ok, Missing, Failed, TooLarge };

// Reads a whole file of at most maxBytes bytes.
ReadStatus ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& out);

bool FileExists(const std::string& path);

}  // namespace kanvista
