#pragma once

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>

#include "core/render/drawing_surface.h"
#include "core/render/vector_picture.h"

namespace kanvista {

// Draws on a QPainter in the painter's own coordinates: one picture unit is one unit of the
// painter's transform. Stretched pictures are drawn under a transform of their own, so text
// takes the height the transform gives. Screen, raster export and printing all draw here.
class QPainterSurface final : public DrawingSurface {
 public:
  explicit QPainterSurface(QPainter& painter);
  ~QPainterSurface() override;

  void SetPen(const PicturePen& pen) override;
  void SetBrush(const PictureBrush& brush) override;
  void SetFont(const PictureFont& font) override;
  void Rectangle(const PictureRect& box) override;
  void RoundRect(const PictureRect& box, PictureSize corner) override;
  void Ellipse(const PictureRect& box) override;
  void MoveTo(PicturePoint to) override;
  void LineTo(PicturePoint to) override;
  void Polyline(std::span<const PicturePoint> points) override;
  void Polygon(std::span<const PicturePoint> points) override;
  void Text(PicturePoint at, std::string_view utf8, std::uint8_t textFlags) override;
  void StretchPicture(const std::shared_ptr<const VectorPicture>& picture,
                      const PictureRect& into) override;

 private:
  void ApplyPen();
  void ApplyBrush();

  QPainter& painter_;
  PicturePen pen_;
  PictureBrush brush_;
  PictureFont font_;
  QFont qfont_;
  double emHeight_ = 0;
  QPointF position_;
  int depth_ = 0;
};

// The picture's extent mapped onto `target`, in the painter's coordinates.
void DrawPicture(QPainter& painter, const VectorPicture& picture, const QRectF& target);

}  // namespace kanvista
