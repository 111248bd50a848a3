#pragma once

#include <QImage>
#include <functional>
#include <vector>

#include "core/chart/chart_model.h"
#include "core/render/view_toggles.h"
#include "views/paint_box_view.h"
#include "views/symbol_set.h"
#include "views/symbol_stamps.h"

namespace kanvista {

// The scroll box SB_Setka with the chart grid PB_Setka: cells, symbols, tenth lines and centre
// marks of the part in view, at GridCellSize pixels a cell.
class GridView final : public PaintBoxView {
  Q_OBJECT

 public:
  GridView(const ChartModel& model, const SymbolSet& symbols, std::function<ViewToggles()> toggles,
           QWidget* parent = nullptr);

  int GridCellSize() const { return gridCellSize_; }
  // Sets the cell size and PB_Setka to the chart's size at it, then places it again.
  void SetGridCellSize(int cellPixels);

  // The two rows of fifteen squares drawn over the top of the grid, a red run of three at
  // `step` (1 to 15), until the next repaint of that part.
  void DrawAnimationSquares(int step);
  void ClearAnimationSquares();
  bool AnimationShown() const { return animationShown_; }

  // The whole paint of `area` into an image of its size, as the viewport shows it.
  QImage PaintArea(const QRect& area);
  // The paint of `area` (paint-box coordinates) with a painter whose origin is the paint box's.
  void PaintTo(QPainter& painter, const QRect& area);

 protected:
  void PaintBox(QPainter& painter, const QRect& area) override;

 private:
  // Draws the cells straight into the pixels of the image the painter draws on, when it can.
  bool PaintStraightInto(QPainter& painter, const QRect& area);

  const ChartModel& model_;
  const SymbolSet& symbols_;
  std::function<ViewToggles()> toggles_;
  int gridCellSize_ = 0;
  SymbolStamps stamps_;
  std::vector<std::uint32_t> buffer_;
  int animationStep_ = 0;
  bool animationShown_ = false;
};

// The squares of the hidden animation at `step`: i from 1 to 15, two rows, red where i is step,
// step + 1 or step + 2, yellow elsewhere. Right and bottom exclusive.
struct AnimationSquare {
  QRect box;
  bool red;
};
std::vector<AnimationSquare> AnimationSquares(int step);

}  // namespace kanvista
