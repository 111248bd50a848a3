/*
 * Plays vector pictures onto a QPainter. DrawPicture scales the painter so that the picture's
 * extent fills the target, then lets the picture call the surface's drawing methods. Pens and
 * brushes are only noted when set, and Sync passes them on before a shape is drawn; Text sets the
 * painter's font and pen itself. Laid-out fonts and their strings are kept for reuse.
 * StretchPicture plays a picture inside another and puts the surface's own state back afterwards.
 */
#include "gui/qpainter_surface.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPolygonF>
#include <QTextLayout>
#include <cmath>
#include <vector>

#include "core/render/picture_flattening.h"
#include "gui/qt_picture_font.h"

namespace kanvista {
namespace {

QColor ToQColor(ColorValue color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

// Made from two corners, so that the width is exactly right - left; integer QRect corners would
// count one more.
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
// At this limit the whole list is dropped, not its oldest entry. The indexes and references into
// it do not survive that.
constexpr std::size_t kMaxLaidOutFonts = 16;
// Text smaller than this on the device is drawn at its device size.
constexpr double kMaxDeviceEm = 48;
// Counted for each laid-out font, and separately for its static texts and its glyph runs.
constexpr int kMaxLaidOutTexts = 1024;

}  // namespace

// The save is undone by the destructor, so the surface must end before any painter state saved
// earlier is restored.
QPainterSurface::QPainterSurface(QPainter& painter) : painter_(painter) { painter_.save(); }

QPainterSurface::~QPainterSurface() { painter_.restore(); }

// Pen and brush reach the painter only when a shape needs them: a chart sets them around
// every stretched symbol, whose text never uses them.
void QPainterSurface::SetPen(const PicturePen& pen) {
  pen_ = pen;
  penDirty_ = true;
}

void QPainterSurface::ApplyPen() {
  if (pen_.style == PenStyle::None) {
    painter_.setPen(Qt::NoPen);
    return;
  }
  // A pen narrower than a device pixel draws the thinnest line, as on a printer, and is far
  // quicker to draw than a stroke of its own width.
  const QTransform& world = painter_.worldTransform();
  // The root of the determinant is the mean scale of both axes. At a scale of 0.1, a width of 5
  // covers half a pixel and becomes 0, which Qt draws as a cosmetic line one pixel wide; a width
  // of 20 covers 2 pixels and is passed on as it is, since the painter scales it.
  const double deviceScale = std::sqrt(std::abs(world.determinant()));
  const double width = pen_.width * deviceScale < 1 ? 0 : std::max(0, pen_.width);
  QPen qpen(ToQColor(pen_.color), width, pen_.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine,
            Qt::RoundCap, Qt::RoundJoin);
  painter_.setPen(qpen);
}

void QPainterSurface::SetBrush(const PictureBrush& brush) {
  brush_ = brush;
  brushDirty_ = true;
}

void QPainterSurface::Sync() {
  if (penDirty_) ApplyPen();
  if (brushDirty_) ApplyBrush();
  penDirty_ = brushDirty_ = false;
}

void QPainterSurface::ApplyBrush() {
  if (brush_.none)
    painter_.setBrush(Qt::NoBrush);
  else
    painter_.setBrush(ToQColor(brush_.color));
}

void QPainterSurface::SetFont(const PictureFont& font) {
  // Setting the same font again keeps the entries already found; another font makes the next text
  // look them up anew.
  if (font_ == font) return;
  font_ = font;
  currentFont_ = -1;
  deviceFont_ = -1;
}

QPainterSurface::LaidOutFont QPainterSurface::LayOut(const PictureFont& font, double layoutEm,
                                                     double em) {
  LaidOutFont entry;
  entry.font = font;
  entry.layout = ToQFont(font);
  // Qt takes whole pixel sizes of at least 1, so the scale is computed from the size really set
  // and makes up for the rounding. An em of 10 laid out at 64 gets the scale 0.15625. An em that
  // is not positive gets 0, at which Text draws nothing.
  entry.layout.setPixelSize(std::max(1, int(std::lround(layoutEm))));
  entry.scale = em > 0 ? em / entry.layout.pixelSize() : 0;
  const QFontMetricsF metrics(entry.layout);
  entry.ascent = metrics.ascent();
  entry.cell = metrics.ascent() + metrics.descent();
  entry.color = ToQColor(font.color);
  return entry;
}

QPainterSurface::LaidOutFont& QPainterSurface::CurrentFont() {
  if (currentFont_ >= 0) return fonts_[std::size_t(currentFont_)];
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    // DeviceFont marks its entries with a size of at least 1, so the test for 0 passes over them:
    // their layout fits one device size only.
    if (fonts_[i].deviceEm == 0 && fonts_[i].font == font_) {
      currentFont_ = int(i);
      return fonts_[i];
    }
  }
  if (fonts_.size() >= kMaxLaidOutFonts) fonts_.clear();
  const double em = EmHeightOf(font_);
  fonts_.push_back(LayOut(font_, em > 0 && em < kMinLayoutEm ? kMinLayoutEm : em, em));
  currentFont_ = int(fonts_.size() - 1);
  return fonts_.back();
}

// Small text drawn under a plain scale is laid out at its size on the device, in whole pixels,
// and drawn without a scale: the glyphs then come from the painter's cache instead of being
// drawn as outlines each time. The whole pixels move its size by at most half a pixel.
QPainterSurface::LaidOutFont& QPainterSurface::DeviceFont(double deviceEm) {
  // An em of 12.4 device pixels is laid out at 12, and one of 0.3 at 1. Nearby zoom levels can
  // therefore share an entry.
  const double pixels = std::max(1.0, std::round(deviceEm));
  if (deviceFont_ >= 0 && fonts_[std::size_t(deviceFont_)].deviceEm == pixels &&
      fonts_[std::size_t(deviceFont_)].font == font_)
    return fonts_[std::size_t(deviceFont_)];
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].deviceEm == pixels && fonts_[i].font == font_) {
      deviceFont_ = int(i);
      return fonts_[i];
    }
  }
  if (fonts_.size() >= kMaxLaidOutFonts) {
    fonts_.clear();
    currentFont_ = -1;
  }
  fonts_.push_back(LayOut(font_, pixels, pixels));
  fonts_.back().deviceEm = pixels;
  deviceFont_ = int(fonts_.size() - 1);
  return fonts_.back();
}

void QPainterSurface::Rectangle(const PictureRect& box) {
  Sync();
  painter_.drawRect(ToQRect(box));
}

void QPainterSurface::RoundRect(const PictureRect& box, PictureSize corner) {
  Sync();
  // The corner is given as the full width and height of its ellipse, while Qt takes radii: 10 x 6
  // becomes 5 and 3.
  painter_.drawRoundedRect(ToQRect(box), corner.width / 2.0, corner.height / 2.0);
}

void QPainterSurface::Ellipse(const PictureRect& box) {
  Sync();
  painter_.drawEllipse(ToQRect(box));
}

void QPainterSurface::MoveTo(PicturePoint to) { position_ = QPointF(to.x, to.y); }

// The end becomes the next start, so one MoveTo can be followed by a chain of lines.
void QPainterSurface::LineTo(PicturePoint to) {
  Sync();
  const QPointF end(to.x, to.y);
  painter_.drawLine(position_, end);
  position_ = end;
}

void QPainterSurface::Polyline(std::span<const PicturePoint> points) {
  Sync();
  painter_.drawPolyline(ToQPolygon(points));
}

void QPainterSurface::Polygon(std::span<const PicturePoint> points) {
  Sync();
  painter_.drawPolygon(ToQPolygon(points));
}

void QPainterSurface::Text(PicturePoint at, std::string_view utf8, std::uint8_t textFlags) {
  if (utf8.empty()) return;
  const QTransform outer = painter_.worldTransform();
  const double em = EmHeightOf(font_);
  // The device layout is drawn with a translation alone, so it can replace only an even, upright
  // scale. Rotated, sheared, mirrored or unevenly stretched text goes through CurrentFont, and so
  // does text under a window-to-viewport mapping, which the world transform does not include.
  const bool plainScale = !painter_.viewTransformEnabled() && outer.type() <= QTransform::TxScale &&
                          outer.m11() > 0 &&
                          std::abs(outer.m11() - outer.m22()) <= 1e-6 * outer.m11();
  const bool small = plainScale && em * outer.m11() < kMaxDeviceEm;
  LaidOutFont& font = small ? DeviceFont(em * outer.m11()) : CurrentFont();
  if (font.scale <= 0) return;
  const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
  auto found = font.texts.find(text);
  if (found == font.texts.end()) {
    if (font.texts.size() >= kMaxLaidOutTexts) font.texts.clear();
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    // Prepared with the layout font, so that size() below measures the text in that font.
    laidOut.prepare(QTransform(), font.layout);
    found = font.texts.insert(text, laidOut);
  }
  const QStaticText& laidOut = *found;
  double x = 0;
  // Offsets are in layout units, from the given point to the top left corner of the text. A text
  // 40 wide starts at -40 when right-aligned and at -20 when centred; right wins if both flags are
  // set, as baseline does over bottom.
  if (textFlags & (kTextRight | kTextCenter | kTextOpaque)) {
    const double width = laidOut.size().width();
    if (textFlags & kTextRight)
      x = -width;
    else if (textFlags & kTextCenter)
      x = -width / 2;
  }
  double top = 0;
  if (textFlags & kTextBaseline)
    top = -font.ascent;
  else if (textFlags & kTextBottom)
    top = -font.cell;

  if (small) {
    // The point goes through the full transform first and is then rounded, as the painter keeps
    // only this translation and the text starts on a whole device pixel.
    const QPointF device = outer.map(QPointF(at.x, at.y));
    painter_.setWorldTransform(
        QTransform::fromTranslate(std::round(device.x()), std::round(device.y())));
  } else {
    // Qt applies the left factor first: layout units shrink to picture units, move to the point,
    // then follow the outer transform.
    painter_.setWorldTransform(QTransform::fromScale(font.scale, font.scale) *
                               QTransform::fromTranslate(at.x, at.y) * outer);
  }
  if (textFlags & kTextOpaque)
    painter_.fillRect(QRectF(x, top, laidOut.size().width(), font.cell), ToQColor(brush_.color));
  painter_.setFont(font.layout);
  painter_.setPen(font.color);
  const QPaintEngine* engine = painter_.paintEngine();
  // Engines other than the raster one get glyph runs, laid out once for each string and kept with
  // the font. Both ways start from the same top left corner.
  if (engine && engine->type() != QPaintEngine::Raster) {
    auto runs = font.glyphs.find(text);
    if (runs == font.glyphs.end()) {
      if (font.glyphs.size() >= kMaxLaidOutTexts) font.glyphs.clear();
      QTextLayout layout(text, font.layout);
      layout.beginLayout();
      layout.createLine();
      layout.endLayout();
      runs = font.glyphs.insert(text, layout.glyphRuns());
    }
    for (const QGlyphRun& run : *runs) painter_.drawGlyphRun(QPointF(x, top), run);
  } else {
    painter_.drawStaticText(QPointF(x, top), laidOut);
  }
  painter_.setWorldTransform(outer);
  // The painter now holds the font's colour as its pen, so the next shape has to apply pen_ again.
  // The brush was never touched, as fillRect takes its colour directly.
  penDirty_ = true;
}

void QPainterSurface::StretchPicture(const std::shared_ptr<const VectorPicture>& picture,
                                     const PictureRect& into) {
  // The depth limit ends the recursion of a picture that contains itself.
  if (!picture || depth_ >= kMaxPictureNesting) return;
  const PictureSize extent = picture->Extent();
  if (extent.width == 0 || extent.height == 0) return;
  const PicturePen pen = pen_;
  const PictureBrush brush = brush_;
  const PictureFont font = font_;
  const QPointF position = position_;
  const QTransform outer = painter_.worldTransform();
  // Maps the extent onto the box: an extent 100 wide put into 20 to 70 is scaled by 0.5, and its x
  // = 40 lands at 40. A box with its edges swapped mirrors the picture.
  painter_.setWorldTransform(QTransform::fromScale(double(into.right - into.left) / extent.width,
                                                   double(into.bottom - into.top) / extent.height) *
                             QTransform::fromTranslate(into.left, into.top) * outer);
  // The inner picture starts from default tools, not the caller's. Setting the pen here and again
  // after playing also marks it dirty, so that ApplyPen judges its width under the scale then in
  // force.
  SetPen(PicturePen{});
  SetBrush(PictureBrush{});
  SetFont(PictureFont{});
  ++depth_;
  picture->Play(*this);
  --depth_;
  painter_.setWorldTransform(outer);
  SetPen(pen);
  SetBrush(brush);
  SetFont(font);
  position_ = position;
}

void DrawPicture(QPainter& painter, const VectorPicture& picture, const QRectF& target) {
  const PictureSize extent = picture.Extent();
  if (extent.width == 0 || extent.height == 0) return;
  painter.save();
  painter.translate(target.topLeft());
  // Each axis has its own scale, so the proportions change unless the target shares those of the
  // extent.
  painter.scale(target.width() / extent.width, target.height() / extent.height);
  {
    // The inner block ends the surface, and with it its saved state, before the painter's own
    // restore below.
    QPainterSurface surface(painter);
    picture.Play(surface);
  }
  painter.restore();
}

}  // namespace kanvista
