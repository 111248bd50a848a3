#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/chart_records.h"
#include "core/base/raster.h"
#include "core/threads/color_table.h"

namespace kanvista {

class Messenger;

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

inline constexpr const char* kMsgLoadPictureFirst = "Необходимо загрузить исходное изображение.";

// True when a picture is loaded; otherwise warns and returns false.
bool CheckChartLoaded(const ChartModel& model, Messenger& messenger);

}  // namespace kanvista
