#pragma once

#include <span>
#include <string>

namespace kanvista {

// Writes `bytes` to `path` through a temporary file in the same folder that is flushed,
// synced and then renamed over the target, so the target is either the old file or the new
// one, never a torn mix. Returns false (leaving the old file) on any failure.
bool WriteFileAtomically(const std::string& path, std::span<const unsigned char> bytes);
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// Removes the temporary files that writes of `path` killed before their rename left behind
// (regular files named like `path` followed by ".tmp" and six letters or digits). Only for a
// moment when no write of `path` is under way. Gives how many were removed.
int RemoveStaleTemporaryFiles(const std::string& path);

enum class ReadStatus { Ok, Missing, Failed, TooLarge };

// Reads a whole file of at most maxBytes bytes. Anything but a regular file is Failed, and
// opening never waits (a FIFO with no writer does not hang the caller).
ReadStatus ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& out);

// Reads the first maxBytes bytes of a regular file, or all of a shorter one.
ReadStatus ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& out);

bool FileExists(const std::string& path);

enum class FileKind { Missing, Regular, Folder, Other };  // Other: a FIFO, device or socket

// What the path names, following symbolic links, found without opening it.
FileKind KindOfFile(const std::string& path);

}  // namespace kanvista
