#pragma once

#include <QString>

namespace kanvista {

// The folder that holds the program's data (Sys/, Symbols/, Images/, Export/), with a
// trailing '/'. An installed program keeps it in share/kanvista beside its bin folder; a
// program run from its build folder keeps it next to the executable.
QString FindProgramFolder(const QString& executableFolder);

}  // namespace kanvista
