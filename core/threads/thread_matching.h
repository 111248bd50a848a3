#pragma once

#include <cstdint>
#include <vector>

#include "core/base/chart_records.h"
#include "core/base/chart_settings.h"
#include "core/base/color.h"
#include "core/threads/color_table.h"
#include "core/threads/palete_table_texts.h"
#include "core/threads/thread_brand.h"

namespace kanvista {

// How far a catalogue colour is from a palette colour, in percent: the channel differences
// summed, times 100, over 765. 0 is equal, 100 is black against white. A catalogue colour of
// -1 counts as white, as its low three bytes are all 255 (the search passes such threads by).
double ColorDistance(ColorValue paleteColor, std::int32_t catalogueColor);

struct NearestThread {
  int index = -1;         // into the catalogue; -1 when none lies within the tolerance
  double distance = 100;  // percent
};

// The first thread at the smallest distance below tolerancePercent. An equal colour is
// taken even at a tolerance of 0, and ends the search. A thread without a colour (a negative
// RgbColor) is never taken.
NearestThread FindNearestThread(ColorValue color, const ColorTableList& table,
                                int tolerancePercent);

// Thread for all cells of one palette colour, mm of single strand: 3.5 stitch sizes per cell
// and strand, times the error coefficient.
double ThreadLengthMm(std::int32_t cellCount, const ChartSettings& settings);

struct MatchOptions {
  int brandIndex = kDefaultThreadBrand;  // selected index of CB_VidNitka
  bool excludeTopLeftColor = false;      // view toggle Im15: that colour is bare canvas
};

// What matching reads and writes of a chart: the chart model's fields of those names.
struct MatchedChart {
  std::vector<TPaleteItem>& PaleteItems;
  const std::vector<TChartCell>& ChartCells;
  std::int32_t ChartWidth = 0;
  std::int32_t ChartHeight = 0;
  const ColorTableList& ColorTable;
};

// Matches every palette colour to its nearest thread and works out the materials: sets
// ThreadColor, Similarity and ThreadLength of every entry and rewrites every text of
// `texts`. Does nothing at all (and returns false) for an empty palette.
bool MatchThreads(const MatchedChart& model, const ChartSettings& settings,
                  const MatchOptions& options, PaleteTableTexts& texts);

}  // namespace kanvista
