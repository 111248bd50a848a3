/*
 * Replaces files by way of a temporary neighbour and reads files up to a size limit. Both writers
 * follow the same order: make the temporary file, set its mode, write, sync, close, rename, then
 * sync the folder. AtomicFileWriter spreads these steps over Open, Write and Commit, and its
 * descriptor, temporary path and failure flag tell the destructor what is left to clean up. Both
 * readers share ReadFile and differ only in how they treat a file over the limit.
 */
#include "core/base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace kanvista {
namespace {

// A single write may take fewer bytes than asked, so the loop goes on from where the last one
// stopped. A signal that interrupts it before any byte is taken is no failure.
bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= std::size_t(written);
  }
  return true;
}

// "a" gives ".", "/a" gives "/" and "/x/a" gives "/x"; without the root case "/a" would give an
// empty path.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::span<const unsigned char> bytes) {
  // mkstemp replaces the six X's in place, so it needs a writable buffer that ends in a null byte.
  std::vector<char> tempName(path.begin(), path.end());
  const std::string suffix = ".tmpXXXXXX";
  tempName.insert(tempName.end(), suffix.begin(), suffix.end());
  tempName.push_back('\0');
  const int fd = ::mkstemp(tempName.data());
  if (fd < 0) return false;

  // Keep the permissions of the file being replaced; a new file gets the usual 0644.
  struct stat existing {};
  const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  // mkstemp creates the file readable by its owner alone, hence the mode change. The sync comes
  // before the rename, or a crash could leave the target's name on data that never reached the
  // disk.
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  // close stands first so that it runs even after a failure; its own error counts too.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tempName.data(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tempName.data());
    return false;
  }
  // Make the rename itself durable.
  const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  // The target is already replaced here, so a folder that cannot be opened or synced does not turn
  // the result into a failure.
  return true;
}

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

bool AtomicFileWriter::Open() {
  std::string name = path_ + ".tmpXXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  fd_ = fd;
  // Recorded before the mode is set, so the destructor removes the file even when Open fails after
  // this.
  tempPath_ = name;
  struct stat existing {};
  const mode_t mode = ::stat(path_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  failed_ = ::fchmod(fd_, mode) != 0;
  return !failed_;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
  if (fd_ < 0 || failed_) return false;
  failed_ = !WriteAll(fd_, static_cast<const unsigned char*>(data), size);
  return !failed_;
}

bool AtomicFileWriter::Commit() {
  if (fd_ < 0 || failed_) return false;
  bool ok = ::fsync(fd_) == 0;
  ok = (::close(fd_) == 0) && ok;
  // Reset whether or not close succeeded, since the destructor would otherwise close a number that
  // may by then belong to another file.
  fd_ = -1;
  if (ok) ok = ::rename(tempPath_.c_str(), path_.c_str()) == 0;
  if (!ok) return false;  // the destructor removes the temporary file
  // The temporary name no longer exists after the rename; an empty path tells the destructor to
  // remove nothing.
  tempPath_.clear();
  const int folder = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  return WriteFileAtomically(
      path, std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

namespace {

enum class ReadLimit { RefuseLonger, KeepStart };

ReadStatus ReadFile(const std::string& path, std::size_t maxBytes, ReadLimit limit,
                    std::string& out) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // A path through something that is not a folder names no file either.
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
  struct stat info {};
  // The open descriptor is examined, not the path, so the check and the reading concern the same
  // file even if the path is replaced in between.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return ReadStatus::Failed;
  }
  if (std::size_t(info.st_size) > maxBytes && limit == ReadLimit::RefuseLonger) {
    ::close(fd);
    return ReadStatus::TooLarge;
  }
  std::string data;
  // With a limit of 100, a file of 250 bytes gets this far only under KeepStart and yields its
  // first 100.
  data.resize(std::min(std::size_t(info.st_size), maxBytes));
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t got = ::read(fd, data.data() + done, data.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += std::size_t(got);
  }
  ::close(fd);
  // The file may have shrunk since its size was taken, so the buffer is cut to what was read.
  data.resize(done);
  // The caller's string changes only here; Missing, Failed and TooLarge leave it as it was.
  out = std::move(data);
  return ReadStatus::Ok;
}

}  // namespace

ReadStatus ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& out) {
  return ReadFile(path, maxBytes, ReadLimit::RefuseLonger, out);
}

ReadStatus ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& out) {
  return ReadFile(path, maxBytes, ReadLimit::KeepStart, out);
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

FileKind KindOfFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return FileKind::Missing;
  if (S_ISREG(info.st_mode)) return FileKind::Regular;
  if (S_ISDIR(info.st_mode)) return FileKind::Folder;
  return FileKind::Other;
}

}  // namespace kanvista
