#pragma once

#include <array>
#include <string>
#include <vector>

namespace kanvista {

inline constexpr int kPaleteTableColumns = 12;
using PaleteTableRow = std::array<std::string, kPaleteTableColumns>;

// What thread matching writes for the main window: the cells of the palette table
// SG_PaleteTable (row 0 the header, row i + 1 palette entry i) and two status-bar panels.
// The views draw these texts and the legend reads them back.
struct PaleteTableTexts {
  std::vector<PaleteTableRow> rows;
  std::string costPanel;        // StatusBar1 panel 2, "Стоим.: 12,50"
  std::string similarityPanel;  // StatusBar1 panel 4, "Общ. 97,3%"
};

// The shown text when a colour has no thread, or a material amount is nil.
inline constexpr const char* kNoValueText = "---";

// Row 0; column 7 carries the brand's name.
PaleteTableRow PaleteTableHeader(const std::string& brandName);

// Column 8: the share of the chart's cells, "10 %", "33,3 %".
std::string AreaShareText(int cellCount, int chartCellCount);

// Columns 9 to 11 for a length of single strand in millimetres; "---" when not positive.
std::string ThreadLengthText(double lengthMm);
std::string SkeinCountText(double lengthMm, int skeinLengthM);
std::string SkeinCostText(double lengthMm, int skeinLengthM, int skeinPrice);
// The unformatted cost that SkeinCostText shows.
double SkeinCost(double lengthMm, int skeinLengthM, int skeinPrice);

std::string CostPanelText(double totalCost);
std::string SimilarityPanelText(double averageSimilarity);

}  // namespace kanvista
