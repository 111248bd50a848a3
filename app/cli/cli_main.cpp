// kanvista-chart: the chart core from the command line, for scripts and checks.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/cli_command.h"
#include "app/cli/cli_heap.h"
#include "core/base/program_folder.h"

namespace {

using namespace kanvista::cli;

// Hands a drawing command to the companion with the same arguments; returns only when no
// companion could be started.
int RunInCompanion(char** argv) {
  int lastError = ENOENT;
  for (const std::string& place : DrawingCompanionPlaces(kanvista::ExecutableFolder())) {
    argv[0] = const_cast<char*>(place.c_str());
    execv(place.c_str(), argv);
    lastError = errno;
  }
  std::cerr << "kanvista-chart: cannot start " << kDrawingCompanionName << ", which draws for \""
            << argv[1] << "\": " << std::strerror(lastError) << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  PrepareCommandHeap();
  if (argc < 2) {
    PrintUsage(std::cerr);
    return 2;
  }
  const std::string name = argv[1];
  for (const Command& command : Commands()) {
    if (name != command.name) continue;
    if (!command.run) return RunInCompanion(argv);
    return command.run(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
  }
  std::cerr << "kanvista-chart: unknown command \"" << name << "\"\n";
  PrintUsage(std::cerr);
  return 2;
}
