#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/cli/cli_reduction_options.h"
#include "core/base/chart_settings.h"
#include "core/chart/chart_model.h"
#include "core/chart/chart_session.h"
#include "core/chart/picture_intake.h"
#include "core/reduction/color_reduction.h"

namespace kanvista {
class Messenger;
}

namespace kanvista::cli {

// A brand by the name the brand list shows (Latin letters in any case) or by its index.
std::optional<int> BrandIndexOf(const std::string& text);
// Says which brands there are, after an unknown one.
void PrintBrandChoices(const std::string& unknown, std::ostream& err);

// A picture's chart built and matched as the program builds it, with the values of a first
// run and the catalogue of the program folder.
struct LoadedChart {
  ChartModel model;
  ChartSettings settings = FirstRunSettings();
  std::unique_ptr<ChartSession> session;
};

// Nothing, after the program's message on `messenger`, when the picture cannot be read or
// become a chart.
std::unique_ptr<LoadedChart> LoadChart(const std::string& programFolder, const std::string& picture,
                                       const ReductionChoices& reduction,
                                       const MatchOptions& matching, Messenger& messenger,
                                       std::ostream& err);

}  // namespace kanvista::cli
