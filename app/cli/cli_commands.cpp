/*
 * Holds the table of sub-commands that drives both the dispatch in main and the usage text, and
 * says where the drawing companion may lie. A command with an empty function is passed on to the
 * companion.
 */
#include "app/cli/cli_command.h"

namespace kanvista::cli {

const std::vector<Command>& Commands() {
  // Built on the first call and kept to the end of the program, so the returned reference stays
  // valid. Each name with nullptr here needs an entry in DrawingCommand too, or the companion
  // reports it as unknown.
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
       nullptr},
      {"preview",
       "preview PICTURE -o OUT.bmp [--zoom TEXT] [--koeff N] [--thickness 0..10] "
       "[--exclude-top-left]",
       nullptr},
      {"replace", "replace PICTURE --entry N --color R,G,B|--thread -o OUT.bmp", nullptr},
      {"symbols", "symbols -o DIR [--emf]", nullptr},
      {"pages", "pages PICTURE --printable WxH --margins L,R,T,B [--cell-tenths N]", nullptr},
      {"sheet",
       "sheet PICTURE -o OUT.wmf|OUT.emf [--dpi N] [--cell-tenths N] [--off LIST] "
       "[--exclude-top-left] [--page N --printable WxH --margins L,R,T,B]",
       nullptr},
      {"legend",
       "legend PICTURE -o OUT.wmf|OUT.emf [--dpi N] [--font NAME] [--font-size PT] "
       "[--names 1|2] [--brand B]",
       nullptr},
      {"print",
       "print PICTURE [--printer NAME] [--pages A-B|selection] [--copies N] [--legend] "
       "[--margins L,R,T,B] [--cell-tenths N]",
       nullptr},
  };
  return commands;
}

std::vector<std::string> DrawingCompanionPlaces(const std::string& executableFolder) {
  // The folder must end with its separator, as the name is simply appended: "/x/bin/" gives
  // "/x/bin/kanvista-chart-drawing" first, then
  // "/x/bin/../libexec/kanvista/kanvista-chart-drawing".
  return {executableFolder + kDrawingCompanionName,
          executableFolder + "../libexec/kanvista/" + kDrawingCompanionName};
}

void PrintUsage(std::ostream& err) {
  err << "usage:\n";
  // Each usage text begins with the command's own name, so only the program's name is put before
  // it.
  for (const Command& command : Commands()) err << "  kanvista-chart " << command.usage << '\n';
}

}  // namespace kanvista::cli
