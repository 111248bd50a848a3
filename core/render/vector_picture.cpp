/*
 * Turns drawing calls into a flat list of operations and plays that list back onto another drawing
 * surface. PictureRecorder packs each call into a fixed-size Op; fonts, texts, points and
 * stretched pictures go into side lists of the picture, and the Op keeps their position there.
 * Play walks the list in order and turns each Op back into the matching call. The recorder writes
 * straight into the VectorPicture it was given, so that picture must outlive it, and the recorded
 * positions hold only while the side lists grow at their end.
 */
#include "core/render/vector_picture.h"

#include <algorithm>

namespace kanvista {

// The operations hold positions in the other four lists, so all five are emptied together.
void VectorPicture::Clear() {
  ops_.clear();
  fonts_.clear();
  texts_.clear();
  points_.clear();
  pictures_.clear();
}

void VectorPicture::Play(DrawingSurface& surface) const {
  for (const Op& op : ops_) {
    // Built for every kind, but a real box only for the kinds recorded through AddBox; elsewhere a
    // to d carry colours, widths, counts or coordinates.
    const PictureRect box{op.a, op.b, op.c, op.d};
    switch (op.kind) {
      case OpKind::SetPen:
        surface.SetPen({ColorValue(op.a), op.b, PenStyle(op.c)});
        break;
      case OpKind::SetBrush:
        surface.SetBrush({ColorValue(op.a), op.b != 0});
        break;
      case OpKind::SetFont:
        surface.SetFont(fonts_[op.index]);
        break;
      case OpKind::Rectangle:
        surface.Rectangle(box);
        break;
      case OpKind::RoundRect:
        surface.RoundRect(box, {points_[op.index].x, points_[op.index].y});
        break;
      case OpKind::Ellipse:
        surface.Ellipse(box);
        break;
      case OpKind::MoveTo:
        surface.MoveTo({op.a, op.b});
        break;
      case OpKind::LineTo:
        surface.LineTo({op.a, op.b});
        break;
      case OpKind::Polyline:
        // The points of all shapes lie end to end in one list, so index 5 with a = 3 plays points
        // 5, 6 and 7.
        surface.Polyline({points_.data() + op.index, std::size_t(op.a)});
        break;
      case OpKind::Polygon:
        surface.Polygon({points_.data() + op.index, std::size_t(op.a)});
        break;
      case OpKind::Text:
        surface.Text({op.a, op.b}, texts_[op.index], std::uint8_t(op.c));
        break;
      case OpKind::StretchPicture:
        surface.StretchPicture(pictures_[op.index], box);
        break;
    }
  }
}

// Emptying the picture matches the recorder's own empty lookup of stretched pictures. A second
// recorder on the same picture would wipe the first one's work and leave its remembered indices
// stale.
PictureRecorder::PictureRecorder(VectorPicture& picture, PictureSize extent) : picture_(picture) {
  picture_.Clear();
  picture_.SetExtent(extent);
}

void PictureRecorder::SetPen(const PicturePen& pen) {
  picture_.ops_.push_back({VectorPicture::OpKind::SetPen, 0, std::int32_t(pen.color), pen.width,
                           std::int32_t(pen.style), 0});
}

void PictureRecorder::SetBrush(const PictureBrush& brush) {
  picture_.ops_.push_back(
      {VectorPicture::OpKind::SetBrush, 0, std::int32_t(brush.color), brush.none ? 1 : 0, 0, 0});
}

// Equal fonts share one entry: recording fonts A, B, A stores two fonts and gives the operations
// indices 0, 1, 0.
void PictureRecorder::SetFont(const PictureFont& font) {
  auto& fonts = picture_.fonts_;
  auto found = std::find(fonts.begin(), fonts.end(), font);
  // The insert may move the whole list, so `found` is replaced by the iterator it returns.
  if (found == fonts.end()) found = fonts.insert(fonts.end(), font);
  picture_.ops_.push_back(
      {VectorPicture::OpKind::SetFont, std::uint32_t(found - fonts.begin()), 0, 0, 0, 0});
}

void PictureRecorder::AddBox(VectorPicture::OpKind kind, const PictureRect& box,
                             std::uint32_t index) {
  picture_.ops_.push_back({kind, index, box.left, box.top, box.right, box.bottom});
}

void PictureRecorder::Rectangle(const PictureRect& box) {
  AddBox(VectorPicture::OpKind::Rectangle, box);
}

void PictureRecorder::RoundRect(const PictureRect& box, PictureSize corner) {
  // A negative corner side becomes 0: (-3, 4) is kept as (0, 4).
  const PicturePoint size{std::max(0, corner.width), std::max(0, corner.height)};
  AddBox(VectorPicture::OpKind::RoundRect, box, AddPoints({&size, 1}));
}

void PictureRecorder::Ellipse(const PictureRect& box) {
  AddBox(VectorPicture::OpKind::Ellipse, box);
}

void PictureRecorder::MoveTo(PicturePoint to) {
  picture_.ops_.push_back({VectorPicture::OpKind::MoveTo, 0, to.x, to.y, 0, 0});
}

void PictureRecorder::LineTo(PicturePoint to) {
  picture_.ops_.push_back({VectorPicture::OpKind::LineTo, 0, to.x, to.y, 0, 0});
}

std::uint32_t PictureRecorder::AddPoints(std::span<const PicturePoint> points) {
  // Taken before the append, so it is the place of the first new point.
  const auto first = std::uint32_t(picture_.points_.size());
  picture_.points_.insert(picture_.points_.end(), points.begin(), points.end());
  return first;
}

void PictureRecorder::Polyline(std::span<const PicturePoint> points) {
  if (points.size() < 2) return;
  picture_.ops_.push_back(
      {VectorPicture::OpKind::Polyline, AddPoints(points), std::int32_t(points.size()), 0, 0, 0});
}

void PictureRecorder::Polygon(std::span<const PicturePoint> points) {
  if (points.size() < 2) return;
  picture_.ops_.push_back(
      {VectorPicture::OpKind::Polygon, AddPoints(points), std::int32_t(points.size()), 0, 0, 0});
}

void PictureRecorder::Text(PicturePoint at, std::string_view utf8, std::uint8_t textFlags) {
  if (utf8.empty()) return;
  picture_.texts_.emplace_back(utf8);
  picture_.ops_.push_back({VectorPicture::OpKind::Text, std::uint32_t(picture_.texts_.size() - 1),
                           at.x, at.y, std::int32_t(textFlags), 0});
}

void PictureRecorder::StretchPicture(const std::shared_ptr<const VectorPicture>& picture,
                                     const PictureRect& into) {
  // A null picture records nothing, so Play never meets one.
  if (!picture) return;
  // The address can stand for the picture because pictures_ holds a shared reference, which keeps
  // another picture from taking the same address meanwhile.
  const VectorPicture* key = picture.get();
  if (key != lastPicture_) {
    auto at = std::lower_bound(pictureIndex_.begin(), pictureIndex_.end(),
                               std::pair{key, std::uint32_t(0)},
                               [](const auto& l, const auto& r) { return l.first < r.first; });
    if (at == pictureIndex_.end() || at->first != key) {
      const auto index = std::uint32_t(picture_.pictures_.size());
      picture_.pictures_.push_back(picture);
      // Inserting at the lower bound keeps the lookup sorted by address, while the index follows
      // the order of first use.
      at = pictureIndex_.insert(at, {key, index});
    }
    lastPicture_ = key;
    lastPictureIndex_ = at->second;
  }
  AddBox(VectorPicture::OpKind::StretchPicture, into, lastPictureIndex_);
}

}  // namespace kanvista
