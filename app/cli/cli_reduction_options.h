#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/chart/picture_intake.h"
#include "core/reduction/color_reduction.h"

namespace kanvista::cli {

enum class OptionRead { Taken, NotThisOption, Bad };

// Reads "--palette P", "--colors K" or "--dither D" (the reduction dialog's list indexes) at
// args[i] into `choices` and moves i onto the value. Bad when the value is missing or not a
// small whole number; the range is checked by the reducer.
OptionRead ReadReductionOption(const std::vector<std::string>& args, std::size_t& i,
                               ReductionChoices& choices);

// The reduction dialog closed with the choices of the command line.
class ChoicesReducer : public PictureReducer {
 public:
  ChoicesReducer(const ReductionChoices& choices, std::ostream& err)
      : choices_(choices), err_(err) {}

  std::optional<Raster> ReduceColors(const Raster& source) override;

 private:
  ReductionChoices choices_;
  std::ostream& err_;
};

}  // namespace kanvista::cli
