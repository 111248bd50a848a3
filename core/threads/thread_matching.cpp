#include "core/threads/thread_matching.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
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

double SumToPercent(int sum) { return double(sum * 100) / kWhiteSum; }

// Added to the channel sum of a thread without a colour: no sum reaches it.
constexpr std::uint16_t kNoCandidate = 0x8000;

// The catalogue's colours split by channel, with room for the channel sums of one search,
// so that the distance to every thread is one loop the compiler vectorises.
struct CatalogueColors {
  std::vector<std::uint8_t> red, green, blue;
  std::vector<std::uint16_t> excluded;  // kNoCandidate for a thread without a colour, else 0
  std::vector<std::uint16_t> sums;

  explicit CatalogueColors(const ColorTableList& table) {
    const std::size_t count = table.size();
    red.resize(count), green.resize(count), blue.resize(count), sums.resize(count);
    excluded.resize(count);
    for (std::size_t j = 0; j < count; ++j) {
      const ColorValue color = ColorValue(table[j].RgbColor);
      red[j] = RedOf(color), green[j] = GreenOf(color), blue[j] = BlueOf(color);
      // -1 (an unreadable colour text) or any other negative value is no colour at all.
      excluded[j] = table[j].RgbColor < 0 ? kNoCandidate : 0;
    }
  }
};

// The record taken by a scan in file order that keeps a strictly smaller distance within the
// tolerance and stops at an equal colour is the first record at the smallest distance, when
// that distance is 0 or within the tolerance, and none otherwise. So the sums are worked out
// for the whole catalogue first and the first smallest is looked up after.
NearestThread FindNearest(ColorValue color, CatalogueColors& catalogue, int tolerancePercent) {
  const std::size_t count = catalogue.sums.size();
  const std::uint8_t red = RedOf(color), green = GreenOf(color), blue = BlueOf(color);
  const std::uint8_t* const r = catalogue.red.data();
  const std::uint8_t* const g = catalogue.green.data();
  const std::uint8_t* const b = catalogue.blue.data();
  const std::uint16_t* const excluded = catalogue.excluded.data();
  std::uint16_t* const sums = catalogue.sums.data();
  // Byte differences and 16-bit sums keep many threads in one vector register.
  const auto difference = [](std::uint8_t x, std::uint8_t y) {
    return std::uint8_t(x > y ? x - y : y - x);
  };
  std::uint16_t smallest = std::numeric_limits<std::uint16_t>::max();
  for (std::size_t j = 0; j < count; ++j) {
    const std::uint16_t sum = std::uint16_t(std::uint16_t(difference(red, r[j])) +
                                            difference(green, g[j]) + difference(blue, b[j])) |
                              excluded[j];
    sums[j] = sum;
    smallest = std::min(smallest, sum);
  }
  if (smallest > kWhiteSum) return {};  // an empty catalogue, or no thread with a colour
  if (smallest != 0 && !(long(tolerancePercent) * kWhiteSum > long(smallest) * 100)) return {};
  const std::size_t first = std::size_t(std::find(sums, sums + count, smallest) - sums);
  return {int(first), SumToPercent(smallest)};
}

}  // namespace

double ColorDistance(ColorValue paleteColor, std::int32_t catalogueColor) {
  return SumToPercent(ChannelSum(paleteColor, ColorValue(catalogueColor)));
}

NearestThread FindNearestThread(ColorValue color, const ColorTableList& table,
                                int tolerancePercent) {
  CatalogueColors catalogue(table);
  return FindNearest(color, catalogue, tolerancePercent);
}

double ThreadLengthMm(std::int32_t cellCount, const ChartSettings& settings) {
  // 3.5 stitch sizes of thread per cell and strand: s + 2 x 1.25 s.
  const double s = settings.Krest_mm;
  return (s + s * 125 / 100 * 2) * settings.nitka * cellCount * settings.Koeff_pogr;
}

bool MatchThreads(const MatchedChart& model, const ChartSettings& settings,
                  const MatchOptions& options, PaleteTableTexts& texts) {
  if (model.PaleteItems.empty()) return false;
  CatalogueColors catalogue(model.ColorTable);
  const int chartCellCount = model.ChartWidth * model.ChartHeight;
  const bool exclude = options.excludeTopLeftColor && !model.ChartCells.empty();
  const ColorValue topLeftColor = exclude ? model.ChartCells[0].Color : 0;

  const std::size_t count = model.PaleteItems.size();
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
