#include <chrono>
#include <iomanip>
#include <optional>

#include "app/cli/cli_command.h"
#include "app/cli/cli_messenger.h"
#include "app/cli/cli_reduction_options.h"
#include "core/base/atomic_file.h"
#include "core/chart/picture_intake.h"
#include "core/codecs/bmp_writer.h"
#include "core/reduction/color_reduction.h"

namespace kanvista::cli {
namespace {

constexpr const char* kReduceUsage =
    "usage: kanvista-chart reduce PICTURE [--palette 0..6] [--colors 0..5] [--dither 0..6] -o "
    "OUT.bmp\n";

}  // namespace

int RunReduce(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> input, output;
  ReductionChoices choices;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    const OptionRead read = ReadReductionOption(args, i, choices);
    if (read == OptionRead::Bad) {
      err << kReduceUsage;
      return 2;
    }
    if (read == OptionRead::Taken) {
      continue;
    } else if (arg == "-o" && hasValue) {
      output = args[++i];
    } else if (!input && !arg.empty() && arg[0] != '-') {
      input = arg;
    } else {
      err << kReduceUsage;
      return 2;
    }
  }
  if (!input || !output) {
    err << kReduceUsage;
    return 2;
  }

  StreamMessenger messenger(err);
  std::optional<LoadedPicture> loaded = LoadPictureFile(*input, messenger);
  if (!loaded) return 1;

  IndexedPicture reduced;
  const auto start = std::chrono::steady_clock::now();
  const ReductionStatus status = ReducePicture(loaded->picture, choices, reduced);
  const double milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (status != ReductionStatus::Ok) {
    err << "kanvista-chart: " << ReductionStatusText(status) << '\n';
    return 1;
  }
  // The source's memory serves the file that is written.
  loaded.reset();
  // A batch of reductions is rerun from its sources after a power cut, and waiting for the
  // disk would cost more than the reduction; the rename still leaves no torn file. At most 256
  // colours take an 8-bit file with its colour table: a third of the bytes to write, and of
  // the file system's work when it replaces the old result.
  if (!WriteFileAtomically(
          *output,
          EncodeIndexedBmp8(reduced.width, reduced.height, reduced.palette, reduced.indexes),
          FileSync::SkipSync)) {
    messenger.Error(kMsgPictureSaveFailed);
    return 1;
  }
  out << "colors\t" << CountColorsUsed(reduced) << '\n'
      << "reduction_ms\t" << std::fixed << std::setprecision(1) << milliseconds << '\n';
  return 0;
}

}  // namespace kanvista::cli
