/*
 * Acts as a drawing surface that paints nothing and writes down what it is told to draw. The
 * constructor plays the picture once: the Set calls update the current pen, brush and font, and
 * the drawing calls copy these into the lists along with their geometry. Entries therefore keep
 * the state of their own moment, and within a list they stay in drawing order.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/render/vector_picture.h"

namespace kanvista::test {

// A picture played back into lists of what it draws, each with the pen, brush and font in
// force, so a test can ask for "the texts" or "the filled rectangles".
struct DrawnShapes final : DrawingSurface {
  struct Box {
    PictureRect box;
    PicturePen pen;
    PictureBrush brush;
  };
  struct Line {
    PicturePoint from, to;
    PicturePen pen;
  };
  struct Written {
    PicturePoint at;
    std::string text;
    PictureFont font;
    PictureBrush brush;
    std::uint8_t flags;
  };
  struct Stretch {
    PictureRect into;
    // Not an owner: the address is valid while the played picture or another holder keeps the
    // nested picture alive.
    const VectorPicture* picture;
  };
  struct Shape {
    std::vector<PicturePoint> points;
    PicturePen pen;
    PictureBrush brush;
  };

  explicit DrawnShapes(const VectorPicture& picture) { picture.Play(*this); }

  void SetPen(const PicturePen& p) override { pen = p; }
  void SetBrush(const PictureBrush& b) override { brush = b; }
  void SetFont(const PictureFont& f) override { font = f; }
  void Rectangle(const PictureRect& box) override { boxes.push_back({box, pen, brush}); }
  void RoundRect(const PictureRect& box, PictureSize corner) override {
    roundBoxes.push_back({box, pen, brush});
    // Holds the corner of the latest round box, not one for every entry.
    roundCorner = corner;
  }
  // Ellipses and polylines leave no trace in the lists, so a test cannot conclude from empty lists
  // that none were drawn.
  void Ellipse(const PictureRect&) override {}
  void MoveTo(PicturePoint to) override { at = to; }
  void LineTo(PicturePoint to) override {
    lines.push_back({at, to, pen});
    // The end becomes the start of the next line, so a chain of LineTo calls gives connected
    // segments.
    at = to;
  }
  void Polyline(std::span<const PicturePoint>) override {}
  void Polygon(std::span<const PicturePoint> points) override {
    polygons.push_back({{points.begin(), points.end()}, pen, brush});
  }
  void Text(PicturePoint point, std::string_view utf8, std::uint8_t flags) override {
    texts.push_back({point, std::string(utf8), font, brush, flags});
  }
  void StretchPicture(const std::shared_ptr<const VectorPicture>& picture,
                      const PictureRect& into) override {
    stretches.push_back({into, picture.get()});
  }

  // Returns the first match in drawing order, or null. The pointer leads into `texts`, so this
  // object must outlive its use.
  const Written* FindText(const std::string& text) const {
    for (const Written& w : texts)
      if (w.text == text) return &w;
    return nullptr;
  }

  PicturePen pen;
  PictureBrush brush;
  PictureFont font;
  PicturePoint at;
  PictureSize roundCorner;
  std::vector<Box> boxes, roundBoxes;
  std::vector<Line> lines;
  std::vector<Written> texts;
  std::vector<Stretch> stretches;
  std::vector<Shape> polygons;
};

}  // namespace kanvista::test
