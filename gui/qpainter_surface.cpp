#include "gui/qpainter_surface.h"

#include <QFontMetricsF>
#include <QPolygonF>
#include <cmath>
#include <vector>

#include "core/render/picture_flattening.h"
#include "gui/qt_picture_font.h"

namespace kanvista {
namespace {

QColor ToQColor(ColorValue color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

QRectF ToQRect(const PictureRect& box) {
  return QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom));
}

QPolygonF ToQPolygon(std::span<const PicturePoint> points) {
  QPolygonF polygon;
  polygon.reserve(qsizetype(points.size()));
  for (PicturePoint p : points) polygon.append(QPointF(p.x, p.y));
  return polygon;
}

// Fonts are laid out at this em size at least and scaled down by the painter, so that a small
// symbol keeps the shape and place its picture gives it.
constexpr double kMinLayoutEm = 64;

}  // namespace

QPainterSurface::QPainterSurface(QPainter& painter) : painter_(painter) {
  painter_.save();
  SetPen(pen_);
  SetBrush(brush_);
  SetFont(font_);
}

QPainterSurface::~QPainterSurface() { painter_.restore(); }

void QPainterSurface::SetPen(const PicturePen& pen) {
  pen_ = pen;
  ApplyPen();
}

void QPainterSurface::ApplyPen() {
  if (pen_.style == PenStyle::None) {
    painter_.setPen(Qt::NoPen);
    return;
  }
  QPen qpen(ToQColor(pen_.color), std::max(0, pen_.width),
            pen_.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter_.setPen(qpen);
}

void QPainterSurface::SetBrush(const PictureBrush& brush) {
  brush_ = brush;
  ApplyBrush();
}

void QPainterSurface::ApplyBrush() {
  if (brush_.none)
    painter_.setBrush(Qt::NoBrush);
  else
    painter_.setBrush(ToQColor(brush_.color));
}

void QPainterSurface::SetFont(const PictureFont& font) {
  font_ = font;
  emHeight_ = EmHeightOf(font);
  qfont_ = ToQFont(font);
}

void QPainterSurface::Rectangle(const PictureRect& box) { painter_.drawRect(ToQRect(box)); }

void QPainterSurface::RoundRect(const PictureRect& box, PictureSize corner) {
  painter_.drawRoundedRect(ToQRect(box), corner.width / 2.0, corner.height / 2.0);
}

void QPainterSurface::Ellipse(const PictureRect& box) { painter_.drawEllipse(ToQRect(box)); }

void QPainterSurface::MoveTo(PicturePoint to) { position_ = QPointF(to.x, to.y); }

void QPainterSurface::LineTo(PicturePoint to) {
  const QPointF end(to.x, to.y);
  painter_.drawLine(position_, end);
  position_ = end;
}

void QPainterSurface::Polyline(std::span<const PicturePoint> points) {
  painter_.drawPolyline(ToQPolygon(points));
}

void QPainterSurface::Polygon(std::span<const PicturePoint> points) {
  painter_.drawPolygon(ToQPolygon(points));
}

void QPainterSurface::Text(PicturePoint at, std::string_view utf8, std::uint8_t textFlags) {
  const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
  if (text.isEmpty() || emHeight_ <= 0) return;
  // Laid out at a size of at least kMinLayoutEm pixels, then scaled to the em height asked for.
  const double layoutScale = emHeight_ < kMinLayoutEm ? kMinLayoutEm / emHeight_ : 1;
  QFont layoutFont = qfont_;
  layoutFont.setPixelSize(std::max(1, int(std::lround(emHeight_ * layoutScale))));
  const double scale = emHeight_ / layoutFont.pixelSize();
  const QFontMetricsF metrics(layoutFont);
  const double width = metrics.horizontalAdvance(text);
  const double cell = metrics.ascent() + metrics.descent();
  double x = 0;
  if (textFlags & kTextRight)
    x = -width;
  else if (textFlags & kTextCenter)
    x = -width / 2;
  double top = 0;
  if (textFlags & kTextBaseline)
    top = -metrics.ascent();
  else if (textFlags & kTextBottom)
    top = -cell;

  painter_.save();
  painter_.translate(at.x, at.y);
  painter_.scale(scale, scale);
  if (textFlags & kTextOpaque)
    painter_.fillRect(QRectF(x, top, width, cell), ToQColor(brush_.color));
  painter_.setFont(layoutFont);
  painter_.setPen(ToQColor(font_.color));
  painter_.drawText(QPointF(x, top + metrics.ascent()), text);
  painter_.restore();
}

void QPainterSurface::StretchPicture(const std::shared_ptr<const VectorPicture>& picture,
                                     const PictureRect& into) {
  if (!picture || depth_ >= kMaxPictureNesting) return;
  const PictureSize extent = picture->Extent();
  if (extent.width == 0 || extent.height == 0) return;
  const PicturePen pen = pen_;
  const PictureBrush brush = brush_;
  const PictureFont font = font_;
  const QPointF position = position_;
  painter_.save();
  painter_.translate(into.left, into.top);
  painter_.scale(double(into.right - into.left) / extent.width,
                 double(into.bottom - into.top) / extent.height);
  SetPen(PicturePen{});
  SetBrush(PictureBrush{});
  SetFont(PictureFont{});
  ++depth_;
  picture->Play(*this);
  --depth_;
  painter_.restore();
  pen_ = pen;
  brush_ = brush;
  SetFont(font);
  position_ = position;
}

void DrawPicture(QPainter& painter, const VectorPicture& picture, const QRectF& target) {
  const PictureSize extent = picture.Extent();
  if (extent.width == 0 || extent.height == 0) return;
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / extent.width, target.height() / extent.height);
  {
    QPainterSurface surface(painter);
    picture.Play(surface);
  }
  painter.restore();
}

}  // namespace kanvista
