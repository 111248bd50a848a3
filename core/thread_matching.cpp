/*
 * Finds the closest catalogue thread for each palette colour of a chart and works out how much
 * thread it takes and what that costs. MatchThreads splits the catalogue's colours into channels
 * once, then runs FindNearest for every palette entry, stores the result in the entry and fills
 * the table row that belongs to it. Similarity and cost are summed along the way for the two panel
 * texts. FindNearestThread does the same search for a single colour, but builds the channel list
 * anew on each call.
 */
#include "thread_matching.h"

#include <cstdlib>
#include <vector>

namespace kanvista {
namespace {

// The distance is (channel sum) * 100 / 765, so it is compared as the integer sum: a
// tolerance of p percent admits a sum s when p * 765 > s * 100.
constexpr int kWhiteSum = 765;

int ChannelSum(ColorValue a, ColorValue b) {
  return std::abs(int(RedOf(a)) - int(RedOf(b))) + std::abs(int(GreenOf(a)) - int(GreenOf(b))) +
         std::abs(int(BlueOf(a)) - int(BlueOf(b)));
}

// A sum of 153 gives 15300 / 765 = 20 percent.
double SumToPercent(int sum) { return double(sum * 100) / kWhiteSum; }

struct Channels {
  std::int16_t red, green, blue;
};

// Of equally close threads the first wins, as only a strictly smaller sum replaces the best. At a
// tolerance of 10 the scaled limit is 7650: a sum of 76 (7600) passes, 77 (7700) does not.
NearestThread FindNearest(ColorValue color, const std::vector<Channels>& catalogue,
                          int tolerancePercent) {
  const int red = RedOf(color), green = GreenOf(color), blue = BlueOf(color);
  const long toleranceScaled = long(tolerancePercent) * kWhiteSum;
  // Starting at the largest possible sum means that black against white is not a match at any
  // tolerance.
  int bestSum = kWhiteSum;
  int bestIndex = -1;
  const int count = int(catalogue.size());
  for (int j = 0; j < count; ++j) {
    const Channels& c = catalogue[std::size_t(j)];
    const int sum = std::abs(red - c.red) + std::abs(green - c.green) + std::abs(blue - c.blue);
    // Returning before the tolerance test lets an equal colour match even at a tolerance of 0.
    if (sum == 0) return {j, 0};
    if (toleranceScaled > long(sum) * 100 && bestSum > sum) {
      bestSum = sum;
      bestIndex = j;
    }
  }
  return {bestIndex, bestIndex < 0 ? 100.0 : SumToPercent(bestSum)};
}

// Makes one entry per record and skips none, because MatchThreads uses the found position as an
// index into ColorTable.
std::vector<Channels> CatalogueChannels(const ColorTableList& table) {
  std::vector<Channels> channels;
  channels.reserve(table.size());
  for (const TColorTable& thread : table) {
    const ColorValue color = ColorValue(thread.RgbColor);
    channels.push_back({RedOf(color), GreenOf(color), BlueOf(color)});
  }
  return channels;
}

}  // namespace

double ColorDistance(ColorValue paleteColor, std::int32_t catalogueColor) {
  return SumToPercent(ChannelSum(paleteColor, ColorValue(catalogueColor)));
}

NearestThread FindNearestThread(ColorValue color, const ColorTableList& table,
                                int tolerancePercent) {
  return FindNearest(color, CatalogueChannels(table), tolerancePercent);
}

double ThreadLengthMm(std::int32_t cellCount, const ChartSettings& settings) {
  // Per cell and strand: the stitch size once plus two diagonals counted as 1.25 sizes each.
  const double s = settings.Krest_mm;
  // With 2 mm stitches, 2 strands, 100 cells and a coefficient of 1 this is (2 + 5) * 2 * 100 =
  // 1400 mm.
  return (s + s * 125 / 100 * 2) * settings.nitka * cellCount * settings.Koeff_pogr;
}

bool MatchThreads(ChartModel& model, const ChartSettings& settings, const MatchOptions& options,
                  PaleteTableTexts& texts) {
  if (model.PaleteItems.empty()) return false;
  const std::vector<Channels> catalogue = CatalogueChannels(model.ColorTable);
  const int chartCellCount = model.ChartWidth * model.ChartHeight;
  const bool exclude = options.excludeTopLeftColor && !model.ChartCells.empty();
  const ColorValue topLeftColor = exclude ? model.ChartCells[0].Color : 0;

  const std::size_t count = model.PaleteItems.size();
  // Resizing also drops rows left from a longer palette; the rows that stay keep their old texts,
  // so every cell has to be written again below.
  texts.rows.resize(count + 1);
  texts.rows[0] = PaleteTableHeader(ThreadBrandName(options.brandIndex));
  double similaritySum = 0;
  double totalCost = 0;
  for (std::size_t i = 0; i < count; ++i) {
    TPaleteItem& item = model.PaleteItems[i];
    PaleteTableRow& row = texts.rows[i + 1];
    row[0] = std::to_string(i + 1);
    row[1] = ColorToDecimal(item.Color);
    row[2].clear();

    const NearestThread nearest = FindNearest(item.Color, catalogue, settings.PrCol);
    if (nearest.index >= 0) {
      const TColorTable& thread = model.ColorTable[std::size_t(nearest.index)];
      item.Similarity = 100 - nearest.distance;
      item.ThreadColor = thread.RgbColor;
      row[3] = std::to_string(thread.RgbColor);
      row[4] = std::to_string(thread.DmcNumber);
      row[5] = thread.ColorName;
      row[6] = thread.ColorNameRu;
      row[7] = ThreadBrandCode(thread, options.brandIndex);
    } else {
      item.Similarity = 0;
      item.ThreadColor = kNoColor;
      row[3] = "-1";
      row[4] = row[5] = row[6] = row[7] = kNoValueText;
    }
    similaritySum += item.Similarity;

    // The excluded colour keeps its thread and still counts in the average similarity; only its
    // length, and with it its cost, becomes 0.
    item.ThreadLength =
        exclude && item.Color == topLeftColor ? 0 : ThreadLengthMm(item.CellCount, settings);
    row[8] = AreaShareText(item.CellCount, chartCellCount);
    row[9] = ThreadLengthText(item.ThreadLength);
    row[10] = SkeinCountText(item.ThreadLength, settings.Motok_m);
    row[11] = SkeinCostText(item.ThreadLength, settings.Motok_m, settings.Motok_stoim);
    if (item.ThreadLength > 0)
      totalCost += SkeinCost(item.ThreadLength, settings.Motok_m, settings.Motok_stoim);
  }
  texts.costPanel = CostPanelText(totalCost);
  texts.similarityPanel = SimilarityPanelText(similaritySum / double(count));
  return true;
}

}  // namespace kanvista
