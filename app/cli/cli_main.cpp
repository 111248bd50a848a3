// kanvista-chart: the chart core from the command line, for scripts and checks.
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/cli_command.h"

namespace kanvista::cli {

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      // What a picture becomes on screen and as bitmaps, then the printed pictures.
      {"info", "info PICTURE", RunInfo},
      {"reduce", "reduce PICTURE --palette P --colors K --dither D -o OUT.bmp", RunReduce},
      {"chart",
       "chart PICTURE [--palette P] [--colors N] [--dither D] [--brand B] [--exclude-top-left]",
       RunChart},
      {"grid",
       "grid PICTURE -o OUT.bmp [--zoom TEXT] [--koeff N] [--off LIST] [--exclude-top-left] "
       "[--palette P] [--colors N] [--dither D]",
       RunGrid},
      {"preview",
       "preview PICTURE -o OUT.bmp [--zoom TEXT] [--koeff N] [--thickness 0..10] "
       "[--exclude-top-left]",
       RunPreview},
      {"replace", "replace PICTURE --entry N --color R,G,B|--thread -o OUT.bmp", RunReplace},
      {"symbols", "symbols -o DIR [--emf]", RunSymbols},
      {"pages", "pages PICTURE --printable WxH --margins L,R,T,B [--cell-tenths N]", RunPages},
      {"sheet",
       "sheet PICTURE -o OUT.wmf|OUT.emf [--dpi N] [--cell-tenths N] [--off LIST] "
       "[--exclude-top-left] [--page N --printable WxH --margins L,R,T,B]",
       RunSheet},
      {"legend",
       "legend PICTURE -o OUT.wmf|OUT.emf [--dpi N] [--font NAME] [--font-size PT] "
       "[--names 1|2] [--brand B]",
       RunLegend},
      {"print",
       "print PICTURE [--printer NAME] [--pages A-B|selection] [--copies N] [--legend] "
       "[--margins L,R,T,B] [--cell-tenths N]",
       RunPrint},
  };
  return commands;
}

namespace {

void PrintUsage(std::ostream& err) {
  err << "usage:\n";
  for (const Command& command : Commands()) err << "  kanvista-chart " << command.usage << '\n';
}

}  // namespace
}  // namespace kanvista::cli

int main(int argc, char** argv) {
  using namespace kanvista::cli;
  if (argc < 2) {
    PrintUsage(std::cerr);
    return 2;
  }
  const std::string name = argv[1];
  for (const Command& command : Commands()) {
    if (name == command.name)
      return command.run(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
  }
  std::cerr << "kanvista-chart: unknown command \"" << name << "\"\n";
  PrintUsage(std::cerr);
  return 2;
}
