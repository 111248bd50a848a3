#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/color.h"
#include "core/base/raster.h"
#include "core/threads/color_table.h"

namespace kanvista {

class Messenger;

// One colour of the chart's palette. Entry i is shown to the user as number i + 1.
struct TPaleteItem {
  ColorValue Color = 0;
  std::int32_t ThreadColor = kNoColor;  // RgbColor of the matched thread, or -1
  double Similarity = 0;                // percent, 100 minus the distance to the thread
  std::int32_t CellCount = 0;
  double ThreadLength = 0;  // single strand for all cells of this colour, mm
  std::uint8_t Brightness = 0;
};

struct TChartCell {
  ColorValue Color = 0;
  std::uint8_t PaleteIndex = 0;  // index into PaleteItems; one byte caps the palette at 256
};

// The one chart of the program. Cell (x, y), x from the left and y from the top, is
// ChartCells[y * ChartWidth + x].
struct ChartModel {
  Raster WorkPicture;
  std::int32_t ChartWidth = 0;
  std::int32_t ChartHeight = 0;
  std::vector<TPaleteItem> PaleteItems;
  std::vector<TChartCell> ChartCells;
  std::uint16_t SelectedPaleteNumber = 0;
  std::string PicturePath;
  std::string ProgramFolder;  // ends with '/'
  ColorTableList ColorTable;
  bool ColorTableModified = false;

  const TChartCell& CellAt(int x, int y) const {
    return ChartCells[std::size_t(y) * std::size_t(ChartWidth) + std::size_t(x)];
  }
};

constexpr int kMaxPaleteColors = 256;

inline constexpr const char* kMsgLoadPictureFirst = "Необходимо загрузить исходное изображение.";

// True when a picture is loaded; otherwise warns and returns false.
bool CheckChartLoaded(const ChartModel& model, Messenger& messenger);

}  // namespace kanvista
