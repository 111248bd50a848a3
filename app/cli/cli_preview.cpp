// kanvista-chart preview and replace: the preview export and a palette colour replacement, as
// the window does them.
#include <charconv>

#include "app/cli/cli_command.h"
#include "app/cli/cli_messenger.h"
#include "app/cli/cli_reduction_options.h"
#include "core/base/atomic_file.h"
#include "core/base/program_folder.h"
#include "core/chart/chart_session.h"
#include "core/chart/chart_threads.h"
#include "core/chart/picture_intake.h"
#include "core/codecs/bmp_writer.h"
#include "core/render/cell_geometry.h"
#include "core/render/stitch_tiles.h"
#include "core/threads/color_table_file.h"
#include "views/preview_export.h"

namespace kanvista::cli {
namespace {

constexpr const char* kPreviewUsage =
    "usage: kanvista-chart preview PICTURE -o OUT.bmp [--zoom TEXT] [--koeff N] "
    "[--thickness 0..10] [--exclude-top-left] [--palette P] [--colors N] [--dither D]\n";
constexpr const char* kReplaceUsage =
    "usage: kanvista-chart replace PICTURE --entry N --color R,G,B|--thread -o OUT.bmp "
    "[--exclude-top-left] [--palette P] [--colors N] [--dither D]\n";

// The end pointer must reach the end of the text, so "12a" is refused. An empty text, a leading
// plus sign and a number too large for int are rejected by from_chars itself. The bounds are
// inclusive: with 1 and 50, both 1 and 50 pass and 0 and 51 do not.
std::optional<int> WholeNumber(const std::string& text, int least, int most) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < least || value > most)
    return std::nullopt;
  return value;
}

// "R,G,B", each 0..255.
std::optional<ColorValue> ColorOfText(const std::string& text) {
  int channels[3] = {};
  std::size_t from = 0;
  for (int i = 0; i < 3; ++i) {
    // The first two channels end at a comma and the third takes the rest of the text. In
    // "255,128,0" the commas are at 3 and 7, so the parts start at 0, 4 and 8; in "1,2,3,4" the
    // last part is "3,4", which WholeNumber refuses.
    const std::size_t comma = i < 2 ? text.find(',', from) : text.size();
    if (comma == std::string::npos) return std::nullopt;
    const std::optional<int> channel = WholeNumber(text.substr(from, comma - from), 0, 255);
    if (!channel) return std::nullopt;
    channels[i] = *channel;
    from = comma + 1;
  }
  return MakeColor(std::uint8_t(channels[0]), std::uint8_t(channels[1]), std::uint8_t(channels[2]));
}

// What both commands share: the picture, its reduction, the output and the exclusion.
struct PictureRequest {
  std::string picture;
  std::string output;
  ReductionChoices reduction;
  MatchOptions match;
};

// The chart the window would build of the picture, matched with the first-run values against
// the program folder's catalogue.
struct CliChart {
  ChartModel model;
  ChartSettings settings = FirstRunSettings();
  // Built from the two members above; members are initialised in the order they are declared, so
  // the session has to stay below them.
  ChartSession session{model, settings};
};

// The picture is read and reduced first, so a file that cannot be taken ends the command before
// the colour table is loaded. False means no usable chart; both callers then return 1.
bool BuildCliChart(CliChart& chart, const std::string& programFolder, const PictureRequest& request,
                   Messenger& messenger, std::ostream& err) {
  ChoicesReducer reducer(request.reduction, err);
  std::optional<Raster> picture = IntakePicture(request.picture, reducer, messenger);
  if (!picture) return false;
  // LoadColorTable gets no folder of its own, just the model, so the folder goes in first.
  chart.model.ProgramFolder = programFolder;
  LoadColorTable(chart.model, messenger);
  // The table and the matching options have to be in place before TakePicture, which builds the
  // chart with them.
  chart.session.SetMatching(request.match);
  return chart.session.TakePicture(std::move(*picture), request.picture, messenger);
}

// Reads the options both commands share at args[i]; nothing when args[i] is none of them.
enum class Read { Taken, Other, Bad };
// Taken leaves i on the last argument used, so the caller's loop steps to the next one; Other
// leaves i where it was for the command's own options. Bad has already written its message and the
// usage given.
Read ReadShared(const std::vector<std::string>& args, std::size_t& i, PictureRequest& request,
                std::ostream& err, const char* usage) {
  // Still names the option after ReadReductionOption has moved i onto a bad value, so the message
  // for "--colors x" speaks of --colors.
  const std::string& arg = args[i];
  const OptionRead reduction = ReadReductionOption(args, i, request.reduction);
  if (reduction == OptionRead::Bad) {
    err << "kanvista-chart: " << arg << " needs a list index\n" << usage;
    return Read::Bad;
  }
  if (reduction == OptionRead::Taken) return Read::Taken;
  if (arg == "-o") {
    if (i + 1 == args.size()) {
      err << "kanvista-chart: -o needs a file name\n" << usage;
      return Read::Bad;
    }
    request.output = args[++i];
    return Read::Taken;
  }
  if (arg == "--exclude-top-left") {
    request.match.excludeTopLeftColor = true;
    return Read::Taken;
  }
  // The first bare argument is the picture; a second one ends up as Other, and the caller rejects
  // it as unexpected.
  if (!arg.starts_with("-") && request.picture.empty()) {
    request.picture = arg;
    return Read::Taken;
  }
  return Read::Other;
}

}  // namespace

int RunPreviewIn(const std::string& programFolder, const std::vector<std::string>& args,
                 std::ostream& out, std::ostream& err) {
  PictureRequest request;
  std::string zoomText = "100%";
  int koeff = FirstRunSettings().KoeffWHCells;
  int thickness = kDefaultStitchThickness;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Read read = ReadShared(args, i, request, err, kPreviewUsage);
    if (read == Read::Bad) return 2;
    if (read == Read::Taken) continue;
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--zoom" && hasValue) {
      zoomText = args[++i];
    } else if (arg == "--koeff" && hasValue) {
      const std::optional<int> value = WholeNumber(args[++i], 1, 50);
      if (!value) {
        err << "kanvista-chart: --koeff needs a whole number from 1 to 50\n" << kPreviewUsage;
        return 2;
      }
      koeff = *value;
    } else if (arg == "--thickness" && hasValue) {
      const std::optional<int> value =
          WholeNumber(args[++i], kMinStitchThickness, kMaxStitchThickness);
      if (!value) {
        err << "kanvista-chart: --thickness needs a whole number from 0 to 10\n" << kPreviewUsage;
        return 2;
      }
      thickness = *value;
    } else {
      err << "kanvista-chart: unexpected argument \"" << arg << "\"\n" << kPreviewUsage;
      return 2;
    }
  }
  if (request.picture.empty() || request.output.empty()) {
    err << kPreviewUsage;
    return 2;
  }
  StreamMessenger messenger(err);
  CliChart chart;
  if (!BuildCliChart(chart, programFolder, request, messenger, err)) return 1;
  StitchTextures textures;
  MakeStitchTextures(textures, chart.model.PaleteItems, thickness);
  // The zoom text is not checked while the arguments are read; it is turned into a percentage
  // here, and the export also gets the text itself.
  const int cellPixels = CellPixelsForZoom(ZoomPercentOfText(zoomText), koeff);
  if (!ExportPreview(request.output, chart.model, textures, cellPixels,
                     request.match.excludeTopLeftColor, zoomText, messenger))
    return 1;
  out << request.output << '\n';
  return 0;
}

int RunReplaceIn(const std::string& programFolder, const std::vector<std::string>& args,
                 std::ostream& out, std::ostream& err) {
  PictureRequest request;
  int entry = 0;
  std::optional<ColorValue> color;
  bool byThread = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Read read = ReadShared(args, i, request, err, kReplaceUsage);
    if (read == Read::Bad) return 2;
    if (read == Read::Taken) continue;
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--entry" && hasValue) {
      // Numbers start at 1, which leaves 0 in entry to mean that the option was not given.
      const std::optional<int> value = WholeNumber(args[++i], 1, kMaxPaleteColors);
      if (!value) {
        err << "kanvista-chart: --entry needs a palette number from 1 to 256\n" << kReplaceUsage;
        return 2;
      }
      entry = *value;
    } else if (arg == "--color" && hasValue) {
      color = ColorOfText(args[++i]);
      if (!color) {
        err << "kanvista-chart: --color needs R,G,B, each 0 to 255\n" << kReplaceUsage;
        return 2;
      }
    } else if (arg == "--thread") {
      byThread = true;
    } else {
      err << "kanvista-chart: unexpected argument \"" << arg << "\"\n" << kReplaceUsage;
      return 2;
    }
  }
  // Exactly one of --color and --thread is required: the comparison is true both when neither is
  // given (false and false) and when both are (true and true).
  if (request.picture.empty() || request.output.empty() || entry == 0 ||
      color.has_value() == byThread) {
    err << kReplaceUsage;
    return 2;
  }
  StreamMessenger messenger(err);
  CliChart chart;
  if (!BuildCliChart(chart, programFolder, request, messenger, err)) return 1;
  const std::vector<TPaleteItem>& palete = chart.model.PaleteItems;
  // The parsing could only check the fixed limit; how many entries there really are is known once
  // the picture is reduced.
  if (std::size_t(entry) > palete.size()) {
    err << "kanvista-chart: the palette has " << palete.size() << " colours, no entry " << entry
        << '\n';
    return 1;
  }
  if (byThread) {
    // The entry counts from 1 and the vector from 0, so entry 1 reads palete[0]. The value is
    // tested for kNoColor before it becomes a colour, since that marks an entry with no matching
    // thread.
    const std::int32_t thread = palete[std::size_t(entry) - 1].ThreadColor;
    if (thread == kNoColor) {
      messenger.Warning(kMsgNoSimilarThread);
      return 1;
    }
    color = ColorValue(thread);
  }
  // The entry is passed on as typed, counted from 1. WorkPicture is encoded after this call so
  // that the file shows the new colour.
  chart.session.ReplacePaleteColor(entry, *color);
  if (!WriteFileAtomically(request.output, EncodeBmp24(chart.model.WorkPicture))) {
    messenger.Error(kMsgPictureSaveFailed);
    return 1;
  }
  out << request.output << '\n';
  return 0;
}

// The program folder is found from the executable's own place; RunPreviewIn takes it as an
// argument and can run against another folder.
int RunPreview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunPreviewIn(FindProgramFolder(ExecutableFolder()), args, out, err);
}

int RunReplace(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunReplaceIn(FindProgramFolder(ExecutableFolder()), args, out, err);
}

}  // namespace kanvista::cli
