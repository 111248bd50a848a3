/*
 * Turns the numbers of thread matching into the texts of the palette table and the status panels.
 * Lengths arrive in millimetres and skein lengths in metres, hence the division by 1000
 * throughout.
 */
#include "core/threads/palete_table_texts.h"

#include "core/text/number_format.h"

namespace kanvista {

// The order of the titles must follow the cell indices that MatchThreads fills.
PaleteTableRow PaleteTableHeader(const std::string& brandName) {
  return {"№",           "Оригинал", "Символ",  "DMC",    "цв.DMC", "Color name",
          "Назв. цвета", brandName,  "Площадь", "Метраж", "Мотков", "Стоимость"};
}

std::string AreaShareText(int cellCount, int chartCellCount) {
  return TrimZeros(FormatFixed(double(cellCount) * 100 / double(chartCellCount), 8, 1)) + " %";
}

std::string ThreadLengthText(double lengthMm) {
  // Written as a negation so that a NaN also gives the no-value text.
  if (!(lengthMm > 0)) return kNoValueText;
  return TrimZeros(FormatFixed(lengthMm / 1000, 8, 3)) + " м.";
}

std::string SkeinCountText(double lengthMm, int skeinLengthM) {
  if (!(lengthMm > 0)) return kNoValueText;
  std::string count = TrimZeros(FormatFixed(lengthMm / 1000 / skeinLengthM, 8, 2));
  // 30 mm of an 8 m skein is 0.00375, which two decimals would show as nothing.
  if (count == "0") count = "< 0,01";
  return count + " шт.";
}

// 4000 mm from 8 m skeins at a price of 25 costs 12.5; part skeins are not rounded up.
double SkeinCost(double lengthMm, int skeinLengthM, int skeinPrice) {
  return lengthMm / 1000 / skeinLengthM * skeinPrice;
}

std::string SkeinCostText(double lengthMm, int skeinLengthM, int skeinPrice) {
  if (!(lengthMm > 0)) return kNoValueText;
  return FormatFixed(SkeinCost(lengthMm, skeinLengthM, skeinPrice), 8, 2);
}

std::string CostPanelText(double totalCost) { return "Стоим.: " + FormatFixed(totalCost, 8, 2); }

std::string SimilarityPanelText(double averageSimilarity) {
  return "Общ. " + FormatFixed(averageSimilarity, 5, 1) + "%";
}

}  // namespace kanvista
