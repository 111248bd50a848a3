// The drawing companion of kanvista-chart: the commands that need fonts, metafiles or the
// printing system. kanvista-chart starts it for them with its own arguments.
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/cli_command.h"

int main(int argc, char** argv) {
  using namespace kanvista::cli;
  if (argc < 2) {
    PrintUsage(std::cerr);
    return 2;
  }
  const std::string name = argv[1];
  RunFunction run = DrawingCommand(name);
  for (const Command& command : Commands())
    if (!run && name == command.name) run = command.run;
  if (!run) {
    std::cerr << "kanvista-chart: unknown command \"" << name << "\"\n";
    PrintUsage(std::cerr);
    return 2;
  }
  return run(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
}
