#pragma once

#include <string>
#include <vector>

#include "core/chart/chart_change.h"

namespace kanvista::test {

// Records what the core tells its observers, as step names: the busy pointer going on and
// off, a matching, a build (new cells) and a recalculation (new settings).
class ChartChangeRecorder : public ChartObserver, public BusyIndicator {
 public:
  struct Names {
    const char* busy = "busy";
    const char* normal = "normal";
    const char* match = "match";
    const char* built = "built";
    const char* recalculated = "recalculated";
  };
  // The names the window steps went by: "MatchThreads", "ChartRecalculated".
  static Names WindowStepNames() {
    return {"SetBusy(true)", "SetBusy(false)", "MatchThreads", "ChartBuilt", "ChartRecalculated"};
  }

  ChartChangeRecorder() = default;
  explicit ChartChangeRecorder(Names names) : names_(names) {}

  void SetBusy(bool busy) override { steps.push_back(busy ? names_.busy : names_.normal); }
  void ChartChanged(ChartChanges changes) override {
    if (changes.Has(ChartChange::Matching)) steps.push_back(names_.match);
    if (changes.Has(ChartChange::Cells))
      steps.push_back(names_.built);
    else if (changes.Has(ChartChange::Settings))
      steps.push_back(names_.recalculated);
  }

  bool Recalculated() const {
    return steps == std::vector<std::string>{names_.match, names_.recalculated};
  }

  std::vector<std::string> steps;

 private:
  Names names_;
};

}  // namespace kanvista::test
