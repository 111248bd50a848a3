/*
 * Paints the chart grid for a given rectangle of the paint box by one of two paths: straight into
 * the pixels of the image under the painter, or into a reused buffer that is then drawn as an
 * image. Both paths end in DrawGridArea with the same model, toggles, symbols and stamps, so a
 * change to one path's arguments belongs in the other too. PaintTo tries the direct path first and
 * draws the animation squares over the grid afterwards. The cell size drives everything: it sets
 * the paint box's size, and no cells are drawn while it is 0.
 */
#include "views/grid_view.h"

#include <QPaintEngine>
#include <QPainter>

#include "core/render/grid_drawing.h"
#include "core/render/pixel_surface.h"
#include "views/chart_drawing_inputs.h"

namespace kanvista {

// The red run is cut off at the end of the row, not wrapped: step 14 leaves 14 and 15 red, step 15
// only the last square.
std::vector<AnimationSquare> AnimationSquares(int step) {
  std::vector<AnimationSquare> squares;
  for (int i = 1; i <= 15; ++i) {
    const bool red = i == step || i == step + 1 || i == step + 2;
    // A QRect made from two points includes both corners, so i = 1 covers x 20 to 29, ten pixels,
    // and i = 15 ends at 169.
    squares.push_back({QRect(QPoint(10 * i + 10, 10), QPoint(10 * i + 19, 19)), red});
    squares.push_back({QRect(QPoint(10 * i + 10, 165), QPoint(10 * i + 19, 174)), red});
  }
  return squares;
}

GridView::GridView(const ChartModel& model, const SymbolSet& symbols,
                   std::function<ViewToggles()> toggles, QWidget* parent)
    : PaintBoxView(parent), model_(model), symbols_(symbols), toggles_(std::move(toggles)) {
  setObjectName(QStringLiteral("SB_Setka"));
  // The viewport is where PB_Setka shows.
  viewport()->setObjectName(QStringLiteral("PB_Setka"));
}

void GridView::SetGridCellSize(int cellPixels) {
  // The stamps are kept from one paint to the next and shared by both paint paths, so they are
  // dropped when the cell size changes.
  if (cellPixels != gridCellSize_) stamps_.Clear();
  gridCellSize_ = cellPixels;
  const QSize size(cellPixels * model_.ChartWidth, cellPixels * model_.ChartHeight);
  // SetPaintBoxSize returns early for an unchanged size, so the placement is then asked for
  // directly; either way it runs once.
  if (size != PaintBoxSize())
    SetPaintBoxSize(size);
  else
    PlacePaintBox();
}

// The image returned is a view of buffer_, not a copy: it holds good only until the next PaintArea
// call or the end of this view. A caller that keeps it longer must copy it.
QImage GridView::PaintArea(const QRect& area) {
  const std::size_t pixels = std::size_t(area.width()) * std::size_t(area.height());
  // The buffer only grows, so repeated paints of small areas need no new memory; pixels left from
  // an earlier paint may still be in it.
  if (buffer_.size() < pixels) buffer_.resize(pixels);
  QImage image(reinterpret_cast<uchar*>(buffer_.data()), area.width(), area.height(),
               area.width() * 4, QImage::Format_RGB32);
  const bool chart =
      gridCellSize_ > 0 && model_.ChartWidth > 0 &&
      model_.ChartCells.size() >= std::size_t(model_.ChartWidth) * std::size_t(model_.ChartHeight);
  // The cells cover every pixel of the paint box; only what lies past them starts white.
  const QRect cells(0, 0, gridCellSize_ * model_.ChartWidth + 1,
                    gridCellSize_ * model_.ChartHeight + 1);
  // The extra pixel takes in the closing line: 30 cells of 10 pixels span 0 to 300, 301 pixels. An
  // area wholly inside is overwritten by the cells, so the fill is left out.
  if (!chart || !cells.contains(area))
    std::fill(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(pixels), 0xFFFFFFFFu);
  if (chart) {
    PixelSurface surface(
        {buffer_.data(), area.width(), area.height(), area.width(), area.left(), area.top()},
        &stamps_);
    // QRect::right() and bottom() name the last pixel inside, hence the + 1 to get the edge just
    // past it.
    DrawGridArea(surface, ViewOfChart(model_), toggles_(), SymbolChooserOf(symbols_), gridCellSize_,
                 {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
  }
  return image;
}

// Every test comes before the first write, so a false return leaves the image untouched and
// PaintTo can take the other path.
bool GridView::PaintStraightInto(QPainter& painter, const QRect& area) {
  QPaintEngine* engine = painter.paintEngine();
  QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
  // The cast to QImage below is valid only for a device of this type.
  if (!device || device->devType() != QInternal::Image) return false;
  auto* target = static_cast<QImage*>(device);
  const QImage::Format format = target->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied &&
      format != QImage::Format_ARGB32)
    return false;
  const QTransform transform = painter.deviceTransform();
  // Pixels are copied one to one here, so any scaling or rotation, or a device pixel ratio other
  // than 1, goes through QPainter instead.
  if (transform.type() > QTransform::TxTranslate || target->devicePixelRatio() != 1) return false;
  const QPoint offset(int(transform.dx()), int(transform.dy()));
  // A shift of 10.5 pixels is cut to 10, no longer equals the transform, and is refused.
  if (QPointF(offset) != QPointF(transform.dx(), transform.dy())) return false;
  const QRect onDevice = area.translated(offset);
  // Raw writes are not clipped by the painter, so the whole area has to lie inside the image.
  if (!target->rect().contains(onDevice)) return false;
  const bool chart =
      gridCellSize_ > 0 && model_.ChartWidth > 0 &&
      model_.ChartCells.size() >= std::size_t(model_.ChartWidth) * std::size_t(model_.ChartHeight);
  const QRect cells(0, 0, gridCellSize_ * model_.ChartWidth + 1,
                    gridCellSize_ * model_.ChartHeight + 1);
  // Nothing is filled with white on this path, so an area reaching past the cells is left to
  // PaintArea.
  if (!chart || !cells.contains(area)) return false;
  // Opaque pixels, so they serve the premultiplied formats as they are.
  auto* pixels = reinterpret_cast<std::uint32_t*>(target->bits());
  // The stride counts pixels of the whole target row, which is usually longer than the area; all
  // three accepted formats take 4 bytes a pixel.
  const int stride = int(target->bytesPerLine() / 4);
  // The pointer is in device terms, the origin in paint-box terms: an area at (100, 50) with an
  // offset of (8, 4) starts at column 108 of row 54 but is still drawn as (100, 50).
  PixelSurface surface({pixels + std::ptrdiff_t(onDevice.top()) * stride + onDevice.left(),
                        area.width(), area.height(), stride, area.left(), area.top()},
                       &stamps_);
  DrawGridArea(surface, ViewOfChart(model_), toggles_(), SymbolChooserOf(symbols_), gridCellSize_,
               {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
  return true;
}

void GridView::PaintTo(QPainter& painter, const QRect& area) {
  // Straight into the screen's pixels where the painter draws on an image, as a raster
  // backing store does; else through an image of the area.
  if (!PaintStraightInto(painter, area)) painter.drawImage(area.topLeft(), PaintArea(area));
  // The flag is tested at every paint, so the squares come back after scrolling until
  // ClearAnimationSquares.
  if (!animationShown_) return;
  painter.save();
  painter.setPen(QPen(Qt::black, 0));
  for (const AnimationSquare& square : AnimationSquares(animationStep_)) {
    if (!square.box.intersects(area)) continue;
    painter.setBrush(square.red ? QColor(255, 0, 0) : QColor(255, 255, 0));
    // QPainter's outline reaches one pixel past the box it is given.
    painter.drawRect(square.box.adjusted(0, 0, -1, -1));
  }
  painter.restore();
}

void GridView::PaintBox(QPainter& painter, const QRect& area) { PaintTo(painter, area); }

void GridView::DrawAnimationSquares(int step) {
  animationStep_ = step;
  animationShown_ = true;
  // This is the bounding box of both rows, x 20 to 169 and y 10 to 174, and has to follow any
  // change of the positions in AnimationSquares.
  UpdateBoxRect(QRect(QPoint(20, 10), QPoint(169, 174)));
}

void GridView::ClearAnimationSquares() {
  animationShown_ = false;
  viewport()->update();
}

}  // namespace kanvista
