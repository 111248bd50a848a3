/*
 * Prints a picture's chart from the command line with the layout the settings file keeps,
 * overridden by the options given. The options are parsed first into a PrintRequest; then the
 * stored settings are loaded, the options laid over them, the printer chosen, the chart loaded and
 * the job handed to PrintPicture. Two small classes take the place of the windows during the job:
 * one answers questions with Yes, the other supplies the page range and counts the pages. A bad
 * command line returns 2, and a later failure returns 1.
 */
#include <algorithm>

#include "app/cli/cli_chart_loading.h"
#include "app/cli/cli_command.h"
#include "app/cli/cli_font_application.h"
#include "app/cli/cli_messenger.h"
#include "app/cli/cli_print_options.h"
#include "app/cli/cli_reduction_options.h"
#include "core/base/program_folder.h"
#include "core/base/user_folders.h"
#include "gui/qt_text_measurer.h"
#include "print/legend_logo.h"
#include "print/print_jobs.h"
#include "print/printer_device.h"
#include "settings/file_settings_store.h"
#include "settings/settings_persistence.h"
#include "views/symbol_set.h"

namespace kanvista::cli {
namespace {

constexpr const char* kPrintUsage =
    "usage: kanvista-chart print PICTURE [--printer NAME] [--pages A-B|selection] [--copies N] "
    "[--legend] [--margins L,R,T,B] [--cell-tenths N]\n";

// The program's messages on the error stream, the multi-page question answered Yes.
// Their carriage returns become line ends, for a terminal.
class AnsweringMessenger : public StreamMessenger {
 public:
  using StreamMessenger::StreamMessenger;
  void Warning(const std::string& text) override { StreamMessenger::Warning(Lines(text)); }
  // The base class prints the question and returns No; that answer is dropped and Yes returned, so
  // a chart that needs several pages is not stopped by the question.
  bool Ask(const std::string& text) override {
    StreamMessenger::Ask(Lines(text));
    return true;
  }

 private:
  static std::string Lines(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
  }
};

// The print dialog closed with the command line's page range and copies.
class OptionsHost : public PrintJobHost {
 public:
  OptionsHost(const PrintRangeChoice& choice, std::ostream& err) : choice_(choice), err_(err) {}
  std::optional<std::string> ChooseExportFile() override { return std::nullopt; }
  // The last page is known only when the job asks, so the range is checked here and not while
  // parsing. With pages 1 to 6, "2-9" fails because 9 is above 6, and "5-2" because it runs
  // backwards; a range of another kind passes through unchecked.
  bool ChoosePrintRange(int minPage, int maxPage, PrintRangeChoice& choice) override {
    if (choice_.range == PrintRangeChoice::Range::PageNumbers &&
        (choice_.fromPage < minPage || choice_.toPage > maxPage ||
         choice_.fromPage > choice_.toPage)) {
      err_ << "kanvista-chart: pages " << choice_.fromPage << '-' << choice_.toPage
           << " are not within the pages " << minPage << '-' << maxPage << '\n';
      return false;
    }
    choice = choice_;
    pages_ = int(PagesToPrint(choice_, maxPage).size());
    return true;
  }
  int Pages() const { return pages_; }

 private:
  PrintRangeChoice choice_;
  std::ostream& err_;
  int pages_ = 0;
};

struct PrintRequest {
  std::string picture;
  std::string printer;
  PrintRangeChoice choice;
  bool legend = false;
  std::optional<int> cellTenths;
  // A whole PageLayout, of which just the four margins are read; like cellTenths, it stays empty
  // when the option is absent, and the stored value then holds.
  std::optional<PageLayout> margins;
  ReductionChoices reduction;
};

// A text without a dash is one page: "3" gives from and to of 3, as the first substr then takes
// the whole text. "2-5" splits at position 1. The choice is left alone when either number fails.
bool ParsePages(const std::string& text, PrintRangeChoice& choice) {
  if (text == "selection") {
    choice.range = PrintRangeChoice::Range::Selection;
    return true;
  }
  const std::size_t dash = text.find('-');
  const std::optional<int> from = ParseWhole(text.substr(0, dash));
  const std::optional<int> to =
      dash == std::string::npos ? from : ParseWhole(text.substr(dash + 1));
  if (!from || !to) return false;
  choice.range = PrintRangeChoice::Range::PageNumbers;
  choice.fromPage = *from;
  choice.toPage = *to;
  return true;
}

// An empty result means the message is already written, so the caller just returns 2. An option
// that comes twice keeps its later value, but a second picture is an error.
std::optional<PrintRequest> ParsePrintArgs(const std::vector<std::string>& args,
                                           std::ostream& err) {
  PrintRequest request;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const OptionRead read = ReadReductionOption(args, i, request.reduction);
    if (read == OptionRead::Bad) {
      err << "kanvista-chart: " << arg << " needs a list index\n" << kPrintUsage;
      return std::nullopt;
    }
    if (read == OptionRead::Taken) continue;
    const bool hasValue = i + 1 < args.size();
    if (arg == "--printer" && hasValue) {
      request.printer = args[++i];
    } else if (arg == "--pages" && hasValue) {
      if (!ParsePages(args[++i], request.choice)) {
        err << "kanvista-chart: --pages needs A-B or selection\n";
        return std::nullopt;
      }
    } else if (arg == "--copies" && hasValue) {
      const std::optional<int> copies = ParseWhole(args[++i]);
      if (!copies || *copies < 1 || *copies > 999) {
        err << "kanvista-chart: --copies needs a whole number 1 to 999\n";
        return std::nullopt;
      }
      request.choice.copies = *copies;
    } else if (arg == "--legend") {
      request.legend = true;
    } else if (arg == "--margins" && hasValue) {
      PageLayout margins;
      if (!ParseMargins(args[++i], margins)) {
        err << "kanvista-chart: --margins needs four whole millimetres 0 to 50, such as "
               "15,10,15,10\n";
        return std::nullopt;
      }
      request.margins = margins;
    } else if (arg == "--cell-tenths" && hasValue) {
      request.cellTenths = ParseWhole(args[++i]);
      if (!request.cellTenths) {
        err << "kanvista-chart: --cell-tenths needs a whole number\n";
        return std::nullopt;
      }
    } else if (arg.starts_with("-") || !request.picture.empty()) {
      err << "kanvista-chart: unexpected argument \"" << arg << "\"\n" << kPrintUsage;
      return std::nullopt;
    } else {
      request.picture = arg;
    }
  }
  if (request.picture.empty()) {
    err << kPrintUsage;
    return std::nullopt;
  }
  return request;
}

// The view toggles as the settings keep them (SB1 .. SB6, 3 is on); all on when all are off,
// as at the program's start.
ViewToggles StoredToggles(const MainWindowLayout& main) {
  // The position in this array is the index into kViewTogglesByStoredValue, so both must keep the
  // same order and the table can hold no more than these six.
  const std::int32_t states[] = {main.SB1, main.SB2, main.SB3, main.SB4, main.SB5, main.SB6};
  ViewToggles toggles;
  for (std::size_t i = 0; i < kViewTogglesByStoredValue.size(); ++i)
    toggles.Set(kViewTogglesByStoredValue[i], states[i] == 3);
  return toggles.NoneOn() ? ViewToggles() : toggles;
}

}  // namespace

int RunPrintIn(const std::string& programFolder, const std::string& settingsFile,
               const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<PrintRequest> request = ParsePrintArgs(args, err);
  if (!request) return 2;
  AnsweringMessenger messenger(err);
  // Qt's fonts need an application object, so it is obtained before the measurer and, as an
  // earlier local, is released after it.
  const std::unique_ptr<QGuiApplication> application = FontApplication();

  // The values the program itself would print with: the stored layout of the print dialog.
  ChartSettings stored = FirstRunSettings();
  StoredLayout layout;
  SettingsEnvironment environment;
  environment.programFolder = programFolder;
  environment.printerNames = InstalledPrinterNames();
  {
    // The inner block ends the store's life as soon as the settings are loaded, before any
    // printing starts.
    FileSettingsStore store(settingsFile);
    LoadSettings(store, environment, stored, layout, messenger);
  }
  PageLayout pageLayout;
  LoadPageLayout(layout.FormPrint, pageLayout);
  // Stored values come first and the options are laid over them, so this has to follow
  // LoadPageLayout. Tenths become millimetres: 30, if within the clamp's limits, gives 3.0.
  if (request->cellTenths) pageLayout.CellSizeMm = ClampCellTenths(*request->cellTenths) / 10.0;
  if (request->margins) {
    pageLayout.MarginLeft = request->margins->MarginLeft;
    pageLayout.MarginRight = request->margins->MarginRight;
    pageLayout.MarginTop = request->margins->MarginTop;
    pageLayout.MarginBottom = request->margins->MarginBottom;
  }

  SelectedPrinter printer;
  if (!request->printer.empty()) {
    // A failed Select ends the command when Installed() is true; otherwise the run goes on.
    if (!printer.Select(request->printer) && printer.Installed()) {
      err << "kanvista-chart: no printer is called \"" << request->printer << "\"\n";
      return 1;
    }
  } else {
    printer.Select(layout.FormPrint.Printer_Name);
  }

  MatchOptions match;
  match.brandIndex = layout.ColorTable.CB_VidNitka;
  const ViewToggles toggles = StoredToggles(layout.ColorTable);
  // One stored toggle serves twice: it leaves the top-left colour out of the matching here and
  // goes to the print job with the other toggles in options.
  match.excludeTopLeftColor = toggles.Has(ViewToggle::BareTopLeft);
  const std::unique_ptr<LoadedChart> chart =
      LoadChart(programFolder, request->picture, request->reduction, match, messenger, err);
  if (!chart) return 1;

  QtTextMeasurer measurer;
  SymbolSet symbols;
  LoadSymbolSet(symbols, programFolder, measurer);
  ChartSheet sheet;
  Legend legend;
  PrintJobContext context{*chart->session,
                          symbols,
                          pageLayout,
                          sheet,
                          legend,
                          printer,
                          PictureTools{measurer, messenger, nullptr}};
  PrintJobOptions options;
  options.toggles = toggles;
  const PrintLayout& print = layout.FormPrint;
  options.legend.font = {print.Leg_Font_Name, print.Leg_Font_Size, ColorValue(print.Leg_Font_Color),
                         std::uint8_t(print.Leg_Font_Style)};
  options.legend.firstNameVariant = print.RB_01;
  options.legend.logo = LegendLogo();
  OptionsHost host(request->choice, err);
  const JobResult result = PrintPicture(context, host, options, request->legend, nullptr);
  // Freed before the result is looked at, so a failed job releases the symbols as well.
  FreeSymbolSet(symbols);
  if (result != JobResult::Done) return 1;
  out << "printed\t" << printer.Name() << '\t' << host.Pages() << '\n';
  return 0;
}

int RunPrint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Without a config folder the settings path stays empty, instead of a bare settings.reg that
  // would be looked for in the current directory. The name is appended directly, so a folder must
  // end with its separator.
  const UserFolders folders = UserFoldersFromEnvironment();
  return RunPrintIn(FindProgramFolder(ExecutableFolder()),
                    folders.config.empty() ? std::string() : folders.config + "settings.reg", args,
                    out, err);
}

}  // namespace kanvista::cli
