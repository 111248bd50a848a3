#pragma once

#include <string>
#include <vector>

#include "core/chart/chart_build.h"

namespace kanvista::test {

// Records the refresh steps a recalculation asks of the windows.
class ChartRefreshRecorder : public ChartRefresh {
 public:
  void MatchThreads() override { steps.push_back("MatchThreads"); }
  void ChartRecalculated() override { steps.push_back("ChartRecalculated"); }

  bool Recalculated() const {
    return steps == std::vector<std::string>{"MatchThreads", "ChartRecalculated"};
  }

  std::vector<std::string> steps;
};

}  // namespace kanvista::test
