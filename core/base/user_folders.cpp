/*
 * Works out the settings and data folders from the environment. An absolute XDG variable wins,
 * then HOME; only the settings folder goes on to ask the password database, so without HOME the
 * data folder can stay empty while the settings folder is set.
 */
#include "core/base/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace kanvista {
namespace {

bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

// The base must not be empty, as back() needs a character; callers pass paths that Absolute has
// accepted.
std::string InKanvista(std::string base) {
  if (base.back() != '/') base += '/';
  return base + "kanvista/";
}

}  // namespace

UserFolders UserFoldersFromEnvironment() {
  const char* home = std::getenv("HOME");
  UserFolders folders;

  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (Absolute(configHome)) {
    folders.config = InKanvista(configHome);
  } else {
    // The settings outlive a missing HOME: the password database names the home folder too.
    const char* settingsHome = home;
    if (!Absolute(settingsHome)) {
      // A user id without an entry gives null, which leaves the settings folder empty.
      const passwd* user = ::getpwuid(::getuid());
      settingsHome = user != nullptr ? user->pw_dir : nullptr;
    }
    if (Absolute(settingsHome)) folders.config = InKanvista(std::string(settingsHome) + "/.config");
  }

  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (Absolute(dataHome))
    folders.data = InKanvista(dataHome);
  else if (Absolute(home))
    folders.data = InKanvista(std::string(home) + "/.local/share");
  return folders;
}

}  // namespace kanvista
