/*
 * Exports the symbol set as metafiles, one black and one white picture for each symbol, in WMF or,
 * with `--emf`, in EMF. The arguments are read first, then the folder is made, and only then are
 * the symbols loaded and written in index order. Wrong arguments give exit code 2, a folder or
 * file that cannot be written gives 1.
 */
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/cli/cli_chart_loading.h"
#include "cli_command.h"
#include "core/base/program_folder.h"
#include "core/codecs/metafile_writer.h"
#include "gui/qt_text_measurer.h"
#include "views/symbol_set.h"

namespace kanvista::cli {
namespace {

constexpr const char* kSymbolsUsage = "usage: kanvista-chart symbols -o DIR [--emf]\n";

}  // namespace

int RunSymbolsIn(const std::string& programFolder, const std::vector<std::string>& args,
                 std::ostream& out, std::ostream& err) {
  std::string folder;
  bool emf = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      folder = args[++i];
    } else if (args[i] == "--emf") {
      emf = true;
    } else {
      err << "kanvista-chart: unexpected \"" << args[i] << "\"\n" << kSymbolsUsage;
      return 2;
    }
  }
  if (folder.empty()) {
    err << kSymbolsUsage;
    return 2;
  }
  // The error code keeps create_directories from throwing. Success is judged by whether the folder
  // is there afterwards, so one that already existed will do.
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder)) {
    err << "kanvista-chart: cannot make the folder \"" << folder << "\"\n";
    return 1;
  }

  const std::unique_ptr<QGuiApplication> application = FontApplication();
  QtTextMeasurer measurer;
  SymbolSet symbols;
  LoadSymbolSet(symbols, programFolder, measurer);
  const std::string extension = emf ? ".emf" : ".wmf";
  int written = 0;
  for (int index = 0; index < kSymbolCount; ++index) {
    for (const bool white : {false, true}) {
      const auto& picture = white ? symbols.SymbolsWhite[std::size_t(index)]
                                  : symbols.SymbolsBlack[std::size_t(index)];
      // The arrays count from 0 and the codes from 1: index 0 gives SymbolCode(1) followed by
      // "B.wmf" and then "W.wmf".
      const std::string path = (std::filesystem::path(folder) /
                                (SymbolCode(index + 1) + (white ? "W" : "B") + extension))
                                   .string();
      // The first failure ends the export; files written before it stay in the folder.
      if (!SaveMetafile(*picture, path, &measurer)) {
        err << "kanvista-chart: cannot write \"" << path << "\"\n";
        FreeSymbolSet(symbols);
        return 1;
      }
      ++written;
    }
  }
  FreeSymbolSet(symbols);
  out << "symbols\t" << written << '\n';
  return 0;
}

int RunSymbols(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunSymbolsIn(FindProgramFolder(ExecutableFolder()), args, out, err);
}

}  // namespace kanvista::cli
