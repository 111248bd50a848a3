#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QStaticText>
#include <vector>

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
  // A font as text is drawn in it: laid out at kMinLayoutEm pixels at least and scaled by the
  // painter, with its texts laid out once, since a chart draws the same symbols again and again.
  struct LaidOutFont {
    PictureFont font;
    double deviceEm = 0;  // 0 for a font the painter scales, else its size in device pixels
    QFont layout;
    double scale = 1;
    double ascent = 0;
    double cell = 0;
    QColor color;
    QHash<QString, QStaticText> texts;
    // The same texts as glyphs, for painters that lay text out again at every drawing (PDF,
    // printers): the shaping is done once.
    QHash<QString, QList<QGlyphRun>> glyphs;
  };

  void ApplyPen();
  void ApplyBrush();
  void Sync();
  LaidOutFont& CurrentFont();
  LaidOutFont& DeviceFont(double deviceEm);
  static LaidOutFont LayOut(const PictureFont& font, double layoutEm, double em);

  QPainter& painter_;
  PicturePen pen_;
  PictureBrush brush_;
  PictureFont font_;
  std::vector<LaidOutFont> fonts_;
  int currentFont_ = -1;  // into fonts_, -1 until a text needs it
  int deviceFont_ = -1;   // the same for text drawn at device size
  bool penDirty_ = true;
  bool brushDirty_ = true;
  QPointF position_;
  int depth_ = 0;
};

// The picture's extent mapped onto `target`, in the painter's coordinates.
void DrawPicture(QPainter& painter, const VectorPicture& picture, const QRectF& target);

}  // namespace kanvista
