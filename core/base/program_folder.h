#pragma once

#include <string>

namespace kanvista {

// The folder that holds the program's data (Sys/, Symbols/, Images/, Export/), with a
// trailing '/'. An installed program keeps it in share/kanvista beside its bin folder; a
// program run from its build folder keeps it next to the executable.
std::string FindProgramFolder(const std::string& executableFolder);

// The folder of the running executable; "./" when the system does not say.
std::string ExecutableFolder();

}  // namespace kanvista
