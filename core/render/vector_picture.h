#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/render/drawing_surface.h"

namespace kanvista {

// A scalable picture: a logical extent from (0, 0) to (width, height) in picture units and the
// list of drawing operations recorded into it. Drawing outside the extent is kept and played
// too. A stretched picture is held by reference, so a chart whose cells all stretch one of a
// few symbols keeps those few pictures once.
class VectorPicture {
 public:
  enum class OpKind : std::uint8_t {
    SetPen,          // a = colour, b = width, c = style
    SetBrush,        // a = colour, b = none
    SetFont,         // index into fonts
    Rectangle,       // a, b, c, d = left, top, right, bottom
    RoundRect,       // the box, index = the point that holds the corner width and height
    Ellipse,         // the box
    MoveTo,          // a, b
    LineTo,          // a, b
    Polyline,        // index = first point, a = point count
    Polygon,         // the same
    Text,            // a, b = the point, index into texts, c = text flags
    StretchPicture,  // the box, index into pictures
  };

  struct Op {
    OpKind kind;
    std::uint32_t index;
    std::int32_t a, b, c, d;
  };

  PictureSize Extent() const { return extent_; }
  void SetExtent(PictureSize extent) { extent_ = extent; }
  // Drops the operations and what they refer to; the extent stays.
  void Clear();

  const std::vector<Op>& Ops() const { return ops_; }
  const std::vector<PictureFont>& Fonts() const { return fonts_; }
  const std::vector<std::string>& Texts() const { return texts_; }
  const std::vector<PicturePoint>& Points() const { return points_; }
  const std::vector<std::shared_ptr<const VectorPicture>>& Pictures() const { return pictures_; }
  bool Empty() const { return ops_.empty(); }

  // Plays the operations onto `surface` in the order they were recorded, stretched pictures
  // as stretches (the surface decides how to draw them).
  void Play(DrawingSurface& surface) const;

 private:
  friend class PictureRecorder;

  PictureSize extent_;
  std::vector<Op> ops_;
  std::vector<PictureFont> fonts_;
  std::vector<std::string> texts_;
  std::vector<PicturePoint> points_;
  std::vector<std::shared_ptr<const VectorPicture>> pictures_;
};

// Records what is drawn on it into a picture, which it clears first.
class PictureRecorder final : public DrawingSurface {
 public:
  PictureRecorder(VectorPicture& picture, PictureSize extent);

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
  void AddBox(VectorPicture::OpKind kind, const PictureRect& box, std::uint32_t index = 0);
  std::uint32_t AddPoints(std::span<const PicturePoint> points);

  VectorPicture& picture_;
  // The last stretched picture and its index: a chart stretches the same symbol again and
  // again, and a linear search over 256 symbols per cell would cost more than the rest.
  const VectorPicture* lastPicture_ = nullptr;
  std::uint32_t lastPictureIndex_ = 0;
  std::vector<std::pair<const VectorPicture*, std::uint32_t>> pictureIndex_;  // sorted
};

}  // namespace kanvista
