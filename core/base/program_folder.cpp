/*
 * Finds the data folder from the executable's folder, using error codes so that a failed file
 * system query leads to a fallback and not to an exception.
 */
#include "core/base/program_folder.h"

#include <filesystem>
#include <system_error>

namespace kanvista {

std::string FindProgramFolder(const std::string& executableFolder) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path executable = fs::absolute(fs::path(executableFolder), error);
  // Making a path absolute needs the current folder, which may be gone; the path is then used as
  // given.
  if (error) executable = fs::path(executableFolder);
  // Lexically, as a shell would: bin/../share stays beside bin even when bin is a link.
  const fs::path installed = (executable / ".." / "share" / "kanvista").lexically_normal();
  const fs::path folder =
      fs::is_directory(installed, error) ? installed : executable.lexically_normal();
  std::string text = folder.string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

std::string ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // A link that cannot be read, or one without a folder part, falls back to the current folder.
  if (error || self.parent_path().empty()) return "./";
  return self.parent_path().string() + "/";
}

}  // namespace kanvista
