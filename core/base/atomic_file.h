#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace kanvista {

// Writes `bytes` to `path` through a temporary file in the same folder that is flushed,
// synced and then renamed over the target, so the target is either the old file or the new
// one, never a torn mix. Returns false (leaving the old file) on any failure.
bool WriteFileAtomically(const std::string& path, std::span<const unsigned char> bytes);
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// The same for a file written piece by piece: the pieces go to a temporary file in the target's
// folder, and Commit renames it over the target. A writer dropped without a commit removes its
// temporary file, so a failed write leaves nothing behind.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::string path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // False when the temporary file cannot be made (a folder that cannot be written).
  bool Open();
  // False once any write has failed (a full disk); later writes do nothing.
  bool Write(const void* data, std::size_t size);
  bool Commit();

 private:
  std::string path_;
  std::string tempPath_;
  int fd_ = -1;
  bool failed_ = false;
};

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
