/*
 * Carries out metafile drawing calls against a current state of pen, brush, font, mapping and
 * position, and records the results in picture coordinates. Selecting only changes the state; a
 * tool reaches the recorder when a shape or text needs it and it differs from the one last sent.
 * Points pass through Map, which applies the window and viewport and then takes off the frame's
 * origin. Saving and restoring copy the state but not the memory of what was last sent, so the
 * comparison still holds after a restore.
 */
#include "core/codecs/metafile_reading.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kanvista {
namespace {

// Picture coordinates are kept well inside 32 bits, so that later sums cannot overflow.
constexpr double kCoordinateLimit = 1 << 28;
// An arc becomes this many line pieces.
constexpr int kArcSteps = 16;
constexpr std::size_t kMaxSavedStates = 64;
constexpr std::size_t kMaxOps = std::size_t(1) << 21;

// Infinity and NaN become 0. The clamp comes before the rounding, so the result fits 32 bits;
// halves round away from zero, 2.5 to 3 and -2.5 to -3.
std::int32_t Clamped(double value) {
  if (!std::isfinite(value)) return 0;
  return std::int32_t(std::lround(std::clamp(value, -kCoordinateLimit, kCoordinateLimit)));
}

}  // namespace

MetafileBuilder::MetafileBuilder(VectorPicture& picture, double frameLeft, double frameTop,
                                 PictureSize extent, bool windowExtOnFrame)
    : recorder_(picture, extent),
      extent_(extent),
      frameLeft_(frameLeft),
      frameTop_(frameTop),
      windowExtOnFrame_(windowExtOnFrame) {
  picture_ = &picture;
}

void MetafileBuilder::SaveState() {
  // Saves past the limit are dropped, so a file cannot grow the stack without end.
  if (saved_.size() < kMaxSavedStates) saved_.push_back(state_);
}

void MetafileBuilder::RestoreState(int relative) {
  // A negative value counts back from the latest save; a positive one names a save by number.
  std::size_t keep;
  if (relative < 0) {
    // Widened before the negation, as the lowest 32-bit value has no positive counterpart.
    const std::size_t back = std::size_t(-std::int64_t(relative));
    if (back > saved_.size()) return;
    keep = saved_.size() - back;
  } else {
    if (relative == 0 || std::size_t(relative) > saved_.size()) return;
    keep = std::size_t(relative) - 1;
  }
  // The restored save and all later ones go. With three saves, -1 restores the third and keeps
  // two, while 1 restores the first and keeps none.
  state_ = saved_[keep];
  saved_.resize(keep);
}

// Gives the factors from logical to device units. They stay 1 without a window extent, and in text
// mode unless the window is laid on the frame. A missing viewport extent is replaced by the frame
// or by the window's own extent, which gives 1. A window 200 wide on a frame 100 wide scales by
// 0.5.
void MetafileBuilder::ScaleOf(double& sx, double& sy) const {
  sx = sy = 1;
  const bool scaled = state_.mapMode != MapMode::Text || windowExtOnFrame_;
  if (!scaled || !state_.windowExtSet) return;
  const double vx = state_.viewportExtSet ? state_.viewportExtX
                    : windowExtOnFrame_   ? extent_.width
                                          : state_.windowExtX;
  const double vy = state_.viewportExtSet ? state_.viewportExtY
                    : windowExtOnFrame_   ? extent_.height
                                          : state_.windowExtY;
  sx = vx / state_.windowExtX;
  sy = vy / state_.windowExtY;
  if (state_.mapMode == MapMode::Isotropic) {
    // Both axes take the smaller magnitude but keep their signs, so a flipped axis stays flipped:
    // 0.5 and -0.25 become 0.25 and -0.25.
    const double s = std::min(std::abs(sx), std::abs(sy));
    sx = std::copysign(s, sx);
    sy = std::copysign(s, sy);
  }
}

PicturePoint MetafileBuilder::Map(double x, double y) {
  double sx, sy;
  ScaleOf(sx, sy);
  // With window origin 50, scale 0.5, viewport origin 0 and frame left 10, x = 150 becomes 50 and
  // then 40.
  const double deviceX = (x - state_.windowOrgX) * sx + state_.viewportOrgX;
  const double deviceY = (y - state_.windowOrgY) * sy + state_.viewportOrgY;
  return {Clamped(deviceX - frameLeft_), Clamped(deviceY - frameTop_)};
}

PictureRect MetafileBuilder::MapBox(double left, double top, double right, double bottom) {
  const PicturePoint a = Map(left, top);
  const PicturePoint b = Map(right, bottom);
  // A negative scale or swapped input corners would turn the box over, so the edges are sorted.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

std::int32_t MetafileBuilder::MapLength(double length) {
  double sx, sy;
  ScaleOf(sx, sy);
  // A length has no direction, so it takes the mean of both scales: 10 at 0.5 and 0.25 is 3.75,
  // rounded to 4.
  return Clamped(std::abs(length) * (std::abs(sx) + std::abs(sy)) / 2);
}

bool MetafileBuilder::Store(std::uint32_t index, const ReadObject& object) {
  // Storing under an index in use replaces the old object.
  objects_[index] = object;
  return true;
}

bool MetafileBuilder::Select(std::uint32_t index) {
  auto found = objects_.find(index);
  if (found == objects_.end()) {
    Fail(MetafileReadError::BadObject);
    return false;
  }
  SelectStock(found->second);
  return true;
}

// Copies the values into the state, so a selected object stays in effect after its index is
// deleted or reused.
void MetafileBuilder::SelectStock(const ReadObject& object) {
  switch (object.kind) {
    case ReadObject::Kind::Pen:
      state_.pen = object.pen;
      break;
    case ReadObject::Kind::Brush:
      state_.brush = object.brush;
      break;
    case ReadObject::Kind::Font:
      state_.font = object.font;
      state_.fontCharset = object.charset;
      break;
    case ReadObject::Kind::Other:
      break;
  }
}

void MetafileBuilder::Delete(std::uint32_t index) { objects_.erase(index); }

void MetafileBuilder::UsePen() {
  PicturePen pen = state_.pen;
  pen.width = MapLength(pen.width);
  // The width is compared after scaling, so a changed mapping sends the same pen again. The flag
  // covers the first use, when the pen could equal the default value.
  if (!penSet_ || !(pen == emittedPen_)) {
    recorder_.SetPen(pen);
    emittedPen_ = pen;
    penSet_ = true;
  }
}

void MetafileBuilder::UseBrush(const PictureBrush& brush) {
  if (!brushSet_ || !(brush == emittedBrush_)) {
    recorder_.SetBrush(brush);
    emittedBrush_ = brush;
    brushSet_ = true;
  }
}

void MetafileBuilder::Rectangle(double l, double t, double r, double b) {
  if (Invisible(true)) return;
  UsePen();
  UseBrush(state_.brush);
  recorder_.Rectangle(MapBox(l, t, r, b));
}

void MetafileBuilder::RoundRect(double l, double t, double r, double b, double w, double h) {
  if (Invisible(true)) return;
  UsePen();
  UseBrush(state_.brush);
  recorder_.RoundRect(MapBox(l, t, r, b), {MapLength(w), MapLength(h)});
}

void MetafileBuilder::Ellipse(double l, double t, double r, double b) {
  if (Invisible(true)) return;
  UsePen();
  UseBrush(state_.brush);
  recorder_.Ellipse(MapBox(l, t, r, b));
}

// Kind 0 is an open arc, kind 2 a pie that starts at the centre, and other kinds are closed by a
// chord. The start and end points give only directions; the box gives the radii.
void MetafileBuilder::Arc(double l, double t, double r, double b, double xs, double ys, double xe,
                          double ye, int kind) {
  const double cx = (l + r) / 2, cy = (t + b) / 2;
  const double rx = std::abs(r - l) / 2, ry = std::abs(b - t) / 2;
  // Angles in logical space; the arc runs counter-clockwise on the screen (y down) from the
  // start ray to the end ray.
  double start = std::atan2(-(ys - cy), xs - cx);
  double end = std::atan2(-(ye - cy), xe - cx);
  // Makes the sweep positive: from 90 to 0 degrees becomes 90 to 360, a sweep of 270. Equal rays
  // give a full turn.
  if (end <= start) end += 2 * std::numbers::pi;
  std::vector<double> xy;
  xy.reserve(2 * (kArcSteps + 3));
  if (kind == 2) {
    xy.push_back(cx);
    xy.push_back(cy);
  }
  for (int i = 0; i <= kArcSteps; ++i) {
    const double a = start + (end - start) * i / kArcSteps;
    xy.push_back(cx + rx * std::cos(a));
    xy.push_back(cy - ry * std::sin(a));
  }
  if (kind == 0) {
    Poly(xy, false);
  } else {
    Poly(xy, true);
  }
}

// A shape without a pen, and without a brush where it would fill, draws nothing; the writers
// put such a box over the frame for readers that size a drawing by what it draws.
bool MetafileBuilder::Invisible(bool filled) const {
  return state_.pen.style == PenStyle::None && (!filled || state_.brush.none);
}

void MetafileBuilder::MoveTo(double x, double y) {
  state_.positionX = x;
  state_.positionY = y;
}

void MetafileBuilder::LineTo(double x, double y) {
  if (Invisible(false)) {
    // An undrawn line still moves the position, or the next line would start in the wrong place.
    MoveTo(x, y);
    return;
  }
  UsePen();
  // MoveTo changes only the state, so each line records its own start.
  recorder_.MoveTo(Map(state_.positionX, state_.positionY));
  recorder_.LineTo(Map(x, y));
  MoveTo(x, y);
}

void MetafileBuilder::Poly(const std::vector<double>& xy, bool closed) {
  points_.clear();
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2) points_.push_back(Map(xy[i], xy[i + 1]));
  Emit(points_, closed);
}

void MetafileBuilder::Emit(std::span<const PicturePoint> points, bool closed) {
  if (points.size() < 2 || Invisible(closed)) return;
  UsePen();
  if (closed) {
    UseBrush(state_.brush);
    recorder_.Polygon(points);
  } else {
    recorder_.Polyline(points);
  }
}

bool MetafileBuilder::Text(double x, double y, const std::string& utf8) {
  if (utf8.empty()) return true;
  PictureFont font = state_.font;
  double sx, sy;
  ScaleOf(sx, sy);
  const double height = font.height * std::abs(sy);
  const double largest = std::max(extent_.width, extent_.height);
  // For a picture whose longer side is 100, heights above 416 are refused.
  if (std::abs(height) > 4 * largest + 16) {
    Fail(MetafileReadError::AbsurdFont);
    return false;
  }
  font.height = Clamped(height);
  // A small font that rounds to 0 becomes 1 unit high with its sign kept, since height 0 would ask
  // for a default size.
  if (font.height == 0 && state_.font.height != 0) font.height = state_.font.height > 0 ? 1 : -1;
  // The colour is part of the font sent, so a new text colour alone sends the font again.
  font.color = state_.textColor;
  if (!fontSet_ || !(font == emittedFont_)) {
    recorder_.SetFont(font);
    emittedFont_ = font;
    fontSet_ = true;
  }
  std::uint8_t flags = 0;
  const std::uint32_t align = state_.textAlign;
  // Centre is 6 and right is 2, so the full mask is tested first; baseline 24 and bottom 8 work
  // the same way.
  if ((align & 6) == 6)
    flags |= kTextCenter;
  else if (align & 2)
    flags |= kTextRight;
  if ((align & 24) == 24)
    flags |= kTextBaseline;
  else if (align & 8)
    flags |= kTextBottom;
  if (state_.opaqueBackground) {
    flags |= kTextOpaque;
    // The background goes out as the current brush. UseBrush remembers it, so the next filled
    // shape sends its own brush again if that differs.
    UseBrush(PictureBrush{state_.backgroundColor, false});
  }
  recorder_.Text(Map(x, y), utf8, flags);
  return true;
}

bool MetafileBuilder::TooMany() const { return picture_->Ops().size() > kMaxOps; }

}  // namespace kanvista
