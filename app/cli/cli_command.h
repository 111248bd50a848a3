#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kanvista::cli {

using RunFunction = int (*)(const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err);

// One sub-command of kanvista-chart: its name, a line of usage and the function that runs
// it with the arguments after the name. The function returns the exit status.
//
// The commands that read and reduce pictures and match threads run in kanvista-chart itself,
// which loads no toolkit and so starts in a few milliseconds, as a batch of reductions wants.
// The commands that draw (fonts, metafiles, printing) run in its drawing companion; in this
// table their `run` is empty.
struct Command {
  const char* name;
  const char* usage;
  RunFunction run;
};

const std::vector<Command>& Commands();

// The drawing companion's function for a command whose `run` above is empty; nothing for
// another name.
RunFunction DrawingCommand(const std::string& name);

// The name of the drawing companion, and where it is looked for: beside kanvista-chart (the
// build tree) and in ../libexec/kanvista from it (an installed program).
constexpr const char* kDrawingCompanionName = "kanvista-chart-drawing";
std::vector<std::string> DrawingCompanionPlaces(const std::string& executableFolder);

void PrintUsage(std::ostream& err);

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunReduce(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The palette table of a picture's chart, matched against the catalogue of the program
// folder (for RunChart the one the program itself uses: share/kanvista when installed,
// else the executable's own folder).
int RunChart(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunChartIn(const std::string& programFolder, const std::vector<std::string>& args,
               std::ostream& out, std::ostream& err);

// The chart export of a picture's chart: the grid at a zoom of CB_Setka with the toggles given,
// as a BMP, as the program's Im07 writes it.
int RunGrid(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunGridIn(const std::string& programFolder, const std::vector<std::string>& args,
              std::ostream& out, std::ostream& err);

// The 512 symbol pictures the program would use (those of the program folder's Symbols
// folder, generated ones for the rest) written as 001B.wmf ... 256W.wmf, or .emf.
int RunSymbols(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunSymbolsIn(const std::string& programFolder, const std::vector<std::string>& args,
                 std::ostream& out, std::ostream& err);

// The page table of a picture's chart on a printable area less margins, after the
// multi-page question or the word that it fits.
int RunPages(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The whole chart as the chart export writes it, or one page of a printed layout.
int RunSheet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunSheetIn(const std::string& programFolder, const std::vector<std::string>& args,
               std::ostream& out, std::ostream& err);

// The chart's legend, as the legend export writes it.
int RunLegend(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunLegendIn(const std::string& programFolder, const std::vector<std::string>& args,
                std::ostream& out, std::ostream& err);

// The preview export of a picture's chart, as Im06 writes it at a zoom of CB_Preview and a
// position of the thickness slider.
int RunPreview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunPreviewIn(const std::string& programFolder, const std::vector<std::string>& args,
                 std::ostream& out, std::ostream& err);

// A palette colour of a picture's chart replaced by a given colour or by its thread's, and
// the picture saved, as ButM01 or ButM02 and saving do.
int RunReplace(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunReplaceIn(const std::string& programFolder, const std::vector<std::string>& args,
                 std::ostream& out, std::ostream& err);

// Prints the chart or its legend as the print dialog would, with the stored layout values and
// no dialogs: the multi-page question answered Yes, the page range as given.
int RunPrint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunPrintIn(const std::string& programFolder, const std::string& settingsFile,
               const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kanvista::cli
