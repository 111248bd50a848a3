/*
 * Replays a picture onto a target surface with each coordinate scaled and offset, so that pictures
 * nested in it arrive as plain shapes. PlayFlattened puts a translating surface between the
 * picture and the target, and the picture's calls pass through it in order. A nested picture gets
 * a second such surface on the same target, with its own map combined with the outer one. Pen,
 * brush and font are remembered in unmapped units, because a nested picture changes the target's
 * and they must be set again afterwards.
 */
#include "core/render/picture_flattening.h"

#include <cmath>
#include <limits>
#include <vector>

namespace kanvista {
namespace {

// Rounds halves away from zero and clamps to plus or minus the 32-bit maximum, so the lowest value
// never comes out and std::abs of a result cannot overflow. The negated tests also catch NaN,
// which ends at the lower limit.
std::int32_t ToUnit(double value) {
  constexpr double kLimit = double(std::numeric_limits<std::int32_t>::max());
  if (!(value > -kLimit)) return -std::numeric_limits<std::int32_t>::max();
  if (!(value < kLimit)) return std::numeric_limits<std::int32_t>::max();
  return std::int32_t(std::lround(value));
}

class FlatteningSurface final : public DrawingSurface {
 public:
  FlatteningSurface(DrawingSurface& target, const PictureTransform& transform, int depth)
      : target_(target), transform_(transform), depth_(depth) {}

  // The default state, as the target should see it under this transform.
  void StartFromDefaults() {
    SetPen(PicturePen{});
    SetBrush(PictureBrush{});
    SetFont(PictureFont{});
  }

  void SetPen(const PicturePen& pen) override {
    pen_ = pen;
    PicturePen mapped = pen;
    mapped.width = transform_.MapLength(pen.width);
    target_.SetPen(mapped);
  }
  void SetBrush(const PictureBrush& brush) override {
    brush_ = brush;
    target_.SetBrush(brush);
  }
  void SetFont(const PictureFont& font) override {
    font_ = font;
    PictureFont mapped = font;
    // Height 0 is replaced before mapping, so that the default size scales with the picture too.
    mapped.height =
        transform_.MapFontHeight(font.height == 0 ? -kDefaultFontEmHeight : font.height);
    target_.SetFont(mapped);
  }
  void Rectangle(const PictureRect& box) override { target_.Rectangle(transform_.Map(box)); }
  void RoundRect(const PictureRect& box, PictureSize corner) override {
    target_.RoundRect(transform_.Map(box), {std::abs(transform_.MapLength(corner.width)),
                                            std::abs(transform_.MapLength(corner.height))});
  }
  void Ellipse(const PictureRect& box) override { target_.Ellipse(transform_.Map(box)); }
  void MoveTo(PicturePoint to) override { target_.MoveTo(transform_.Map(to)); }
  void LineTo(PicturePoint to) override { target_.LineTo(transform_.Map(to)); }
  void Polyline(std::span<const PicturePoint> points) override { target_.Polyline(MapAll(points)); }
  void Polygon(std::span<const PicturePoint> points) override { target_.Polygon(MapAll(points)); }
  void Text(PicturePoint at, std::string_view utf8, std::uint8_t textFlags) override {
    target_.Text(transform_.Map(at), utf8, textFlags);
  }
  void StretchPicture(const std::shared_ptr<const VectorPicture>& picture,
                      const PictureRect& into) override {
    // The outermost surface has depth 0, so 16 levels of nesting are drawn and a stretch met at
    // depth 16 is dropped.
    if (!picture || depth_ >= kMaxPictureNesting) return;
    const PictureSize extent = picture->Extent();
    if (extent.width == 0 || extent.height == 0) return;
    FlatteningSurface inner(target_, PictureTransform::Stretch(extent, into).Then(transform_),
                            depth_ + 1);
    inner.StartFromDefaults();
    picture->Play(inner);
    // The inner surface changed the target's state but not these fields; setting them again maps
    // the unmapped values once by this transform.
    SetPen(pen_);
    SetBrush(brush_);
    SetFont(font_);
  }

 private:
  // The returned span points into mapped_ and is good only until the next call.
  std::span<const PicturePoint> MapAll(std::span<const PicturePoint> points) {
    mapped_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) mapped_[i] = transform_.Map(points[i]);
    return mapped_;
  }

  DrawingSurface& target_;
  PictureTransform transform_;
  int depth_;
  PicturePen pen_;
  PictureBrush brush_;
  PictureFont font_;
  std::vector<PicturePoint> mapped_;
};

}  // namespace

PictureTransform PictureTransform::Stretch(PictureSize extent, const PictureRect& into) {
  PictureTransform t;
  t.scaleX = extent.width == 0 ? 0 : double(into.right - into.left) / extent.width;
  t.scaleY = extent.height == 0 ? 0 : double(into.bottom - into.top) / extent.height;
  t.offsetX = into.left;
  t.offsetY = into.top;
  return t;
}

// A scale of 0.5 with offset 10, followed by a scale of 2 with offset 3, gives scale 1 and offset
// 10 * 2 + 3 = 23. Rounding waits until Map, so it does not build up with nesting.
PictureTransform PictureTransform::Then(const PictureTransform& outer) const {
  return {scaleX * outer.scaleX, scaleY * outer.scaleY, offsetX * outer.scaleX + outer.offsetX,
          offsetY * outer.scaleY + outer.offsetY};
}

PicturePoint PictureTransform::Map(PicturePoint point) const {
  return {ToUnit(point.x * scaleX + offsetX), ToUnit(point.y * scaleY + offsetY)};
}

PictureRect PictureTransform::Map(const PictureRect& box) const {
  const PicturePoint topLeft = Map(PicturePoint{box.left, box.top});
  const PicturePoint bottomRight = Map(PicturePoint{box.right, box.bottom});
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Uses the mean of both scales: a length of 3 under scales 2 and 1 gives 4.5, rounded to 5.
std::int32_t PictureTransform::MapLength(std::int32_t length) const {
  if (length == 0) return 0;
  const std::int32_t mapped = ToUnit(length * (std::abs(scaleX) + std::abs(scaleY)) / 2);
  if (mapped == 0) return length > 0 ? 1 : -1;
  return mapped;
}

// Height 0 would come out as -1 here, so SetFont replaces it first.
std::int32_t PictureTransform::MapFontHeight(std::int32_t height) const {
  const std::int32_t mapped = ToUnit(height * std::abs(scaleY));
  if (mapped == 0) return height > 0 ? 1 : -1;
  return mapped;
}

void PlayFlattened(const VectorPicture& picture, DrawingSurface& target,
                   const PictureTransform& transform) {
  FlatteningSurface surface(target, transform, 0);
  picture.Play(surface);
}

}  // namespace kanvista
