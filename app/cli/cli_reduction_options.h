#pragma once

#include <string>
#include <vector>

#include "core/reduction/color_reduction.h"

namespace kanvista::cli {

enum class OptionRead { Taken, NotThisOption, Bad };

// Reads "--palette P", "--colors K" or "--dither D" (the reduction dialog's list indexes) at
// args[i] into `choices` and moves i onto the value. Bad when the value is missing or not a
// small whole number; the range is checked by the reducer.
OptionRead ReadReductionOption(const std::vector<std::string>& args, std::size_t& i,
                               ReductionChoices& choices);

}  // namespace kanvista::cli
