#pragma once

#include <string>

namespace kanvista {

// The user's own folders of the program, each ending with '/', or empty when there is no home
// folder to put them in.
struct UserFolders {
  std::string config;  // $XDG_CONFIG_HOME/kanvista/, by default ~/.config/kanvista/
  std::string data;    // $XDG_DATA_HOME/kanvista/, by default ~/.local/share/kanvista/
};

// The folders as the environment names them; the one place that reads it. A relative
// XDG_CONFIG_HOME or XDG_DATA_HOME is ignored, as the XDG base-directory rules say.
UserFolders UserFoldersFromEnvironment();

}  // namespace kanvista
