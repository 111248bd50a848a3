/*
 * Reads the colour reduction options shared by the commands and runs a reduction with them in
 * place of the dialog. A choice is only checked for being a small whole number here; one outside
 * its list shows up later, as a failed status from ReducePicture.
 */
#include "app/cli/cli_reduction_options.h"

#include <optional>

namespace kanvista::cli {
namespace {

std::optional<int> ParseIndex(const std::string& text) {
  // Three digits at most keep the value to 999, so the sum below cannot overflow an int.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

OptionRead ReadReductionOption(const std::vector<std::string>& args, std::size_t& i,
                               ReductionChoices& choices) {
  const std::string& name = args[i];
  int* target = name == "--palette"  ? &choices.palette
                : name == "--colors" ? &choices.colors
                : name == "--dither" ? &choices.dither
                                     : nullptr;
  if (!target) return OptionRead::NotThisOption;
  if (i + 1 >= args.size()) return OptionRead::Bad;
  // i moves onto the value even when it is bad; choices then stays unchanged.
  const std::optional<int> index = ParseIndex(args[++i]);
  if (!index) return OptionRead::Bad;
  *target = *index;
  return OptionRead::Taken;
}

std::optional<Raster> ChoicesReducer::ReduceColors(const Raster& source) {
  IndexedPicture reduced;
  const ReductionStatus status = ReducePicture(source, choices_, reduced);
  if (status != ReductionStatus::Ok) {
    err_ << "kanvista-chart: " << ReductionStatusText(status) << '\n';
    return std::nullopt;
  }
  return ToRaster(reduced);
}

}  // namespace kanvista::cli
