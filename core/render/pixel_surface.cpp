/*
 * Draws shapes into a caller's 32-bit pixel buffer, clipped to its edges. Lines, polygons and wide
 * outlines are broken down into Fill and Plot, which subtract the buffer's origin and clip. A
 * filled box with a thin outline takes a shorter path: FramedBox writes the outline and leaves the
 * inside in pending_. A picture stretched exactly over that inside is copied from a cache of
 * stamps composed on the box's colour; otherwise Flush fills the inside first and the stamp is
 * blended on top. Code that writes pixels must flush beforehand, or the waiting inside would later
 * cover the new drawing.
 */
#include "core/render/pixel_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/render/vector_picture.h"

namespace kanvista {

// Only the buffer's description is copied, so the pixels must outlive the surface, whose
// destructor may still write to them. Without a stamp source, stretched pictures are skipped.
PixelSurface::PixelSurface(const PixelBuffer& buffer, StampSource* stamps)
    : buffer_(buffer), stamps_(stamps) {}

void PixelSurface::SetPen(const PicturePen& pen) {
  pen_ = pen;
  penPixel_ = PixelOf(pen.color);
}

// No Flush is needed here: a waiting inside carries its own pixel value, so a new brush cannot
// change it.
void PixelSurface::SetBrush(const PictureBrush& brush) {
  brush_ = brush;
  brushPixel_ = PixelOf(brush.color);
}

void PixelSurface::Flush() {
  if (!pending_.valid) return;
  pending_.valid = false;
  // The waiting box already has the origin subtracted; it is clipped only now because
  // StretchPicture compares its full edges.
  const int x0 = std::max(pending_.left, 0), x1 = std::min(pending_.right, buffer_.width);
  const int y0 = std::max(pending_.top, 0), y1 = std::min(pending_.bottom, buffer_.height);
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* row = buffer_.pixels + std::ptrdiff_t(y) * buffer_.stride;
    for (int x = x0; x < x1; ++x) row[x] = pending_.pixel;
  }
}

void PixelSurface::Fill(int left, int top, int right, int bottom, std::uint32_t pixel) {
  Flush();
  left = std::max(left - buffer_.originX, 0);
  right = std::min(right - buffer_.originX, buffer_.width);
  top = std::max(top - buffer_.originY, 0);
  bottom = std::min(bottom - buffer_.originY, buffer_.height);
  if (left >= right || top >= bottom) return;
  for (int y = top; y < bottom; ++y) {
    std::uint32_t* row = buffer_.pixels + std::ptrdiff_t(y) * buffer_.stride;
    std::fill(row + left, row + right, pixel);
  }
}

void PixelSurface::Plot(int x, int y, std::uint32_t pixel) {
  Flush();
  x -= buffer_.originX;
  y -= buffer_.originY;
  if (x < 0 || y < 0 || x >= buffer_.width || y >= buffer_.height) return;
  buffer_.pixels[std::ptrdiff_t(y) * buffer_.stride + x] = pixel;
}

void PixelSurface::Rectangle(const PictureRect& box) {
  Flush();
  const int left = std::min(box.left, box.right);
  const int right = std::max(box.left, box.right);
  const int top = std::min(box.top, box.bottom);
  const int bottom = std::max(box.top, box.bottom);
  if (pen_.style == PenStyle::None) {
    if (!brush_.none) Fill(left, top, right, bottom, brushPixel_);
    return;
  }
  const int w = std::max(1, pen_.width);
  if (w == 1 && !brush_.none) {
    // The chart's cells: one pass over the clipped rows, outline and fill together.
    FramedBox(left, top, right, bottom);
    return;
  }
  if (!brush_.none) Fill(left + 1, top + 1, right - 1, bottom - 1, brushPixel_);
  // The outline runs along the box's edge pixels; a wider pen spreads to both sides of it.
  const int out = (w - 1) / 2;
  // Width 4 gives 1 pixel outside, the edge pixel and 2 inside: a left edge at 10 covers columns 9
  // to 12.
  const int in = w - 1 - out;
  Fill(left - out, top - out, right + out, top + in + 1, penPixel_);
  Fill(left - out, bottom - 1 - in, right + out, bottom + out, penPixel_);
  Fill(left - out, top - out, left + in + 1, bottom + out, penPixel_);
  Fill(right - 1 - in, top - out, right + out, bottom + out, penPixel_);
}

// Relies on Rectangle having called Flush, because it overwrites pending_.
void PixelSurface::FramedBox(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  const int x0 = std::max(left - buffer_.originX, 0);
  const int x1 = std::min(right - buffer_.originX, buffer_.width);
  const int y0 = std::max(top - buffer_.originY, 0);
  const int y1 = std::min(bottom - buffer_.originY, buffer_.height);
  if (x0 >= x1 || y0 >= y1) return;
  // These are the unclipped edges, so a box cut off by the buffer gets no false outline along the
  // buffer's border.
  const int firstRow = top - buffer_.originY, lastRow = bottom - 1 - buffer_.originY;
  const int firstColumn = left - buffer_.originX, lastColumn = right - 1 - buffer_.originX;
  const std::uint32_t pen = penPixel_;
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* row = buffer_.pixels + std::ptrdiff_t(y) * buffer_.stride;
    if (y == firstRow || y == lastRow) {
      for (int x = x0; x < x1; ++x) row[x] = pen;
      continue;
    }
    if (firstColumn >= x0) row[firstColumn] = pen;
    if (lastColumn < x1) row[lastColumn] = pen;
  }
  // A box from 0 to 11 leaves 1 to 10 waiting, right edge exclusive. A box one pixel wide leaves
  // an inverted range, for which Flush writes nothing.
  pending_ = {firstColumn + 1, firstRow + 1, lastColumn, lastRow, brushPixel_, true};
}

void PixelSurface::ThinLine(PicturePoint from, PicturePoint to, std::uint32_t pixel) {
  // Bresenham, without the end point.
  int x = from.x, y = from.y;
  // dy is kept negative so that one error term serves all directions. From (0, 0) to (4, 2) the
  // pixels are (0, 0), (1, 1), (2, 1) and (3, 2).
  const int dx = std::abs(to.x - x), sx = x < to.x ? 1 : -1;
  const int dy = -std::abs(to.y - y), sy = y < to.y ? 1 : -1;
  int error = dx + dy;
  while (x != to.x || y != to.y) {
    Plot(x, y, pixel);
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void PixelSurface::LineTo(PicturePoint to) {
  Flush();
  const PicturePoint from = position_;
  // The position moves even when the pen draws nothing, so the next line starts in the right
  // place.
  position_ = to;
  if (pen_.style == PenStyle::None) return;
  const int w = std::max(1, pen_.width);
  const int before = w / 2;  // an even width takes the extra pixel above or to the left
  if (from.y == to.y) {
    // Leftwards from 10 to 5 the span is 6 to 11, exclusive: the start pixel 10 is drawn, the end
    // pixel 5 is not.
    const int left = from.x <= to.x ? from.x : to.x + 1;
    const int right = from.x <= to.x ? to.x : from.x + 1;
    Fill(left, from.y - before, right, from.y - before + w, penPixel_);
  } else if (from.x == to.x) {
    const int top = from.y < to.y ? from.y : to.y + 1;
    const int bottom = from.y < to.y ? to.y : from.y + 1;
    Fill(from.x - before, top, from.x - before + w, bottom, penPixel_);
  } else {
    for (int k = 0; k < w; ++k) {
      const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
      const int shift = k - before;
      const PicturePoint a{from.x + (steep ? shift : 0), from.y + (steep ? 0 : shift)};
      const PicturePoint b{to.x + (steep ? shift : 0), to.y + (steep ? 0 : shift)};
      ThinLine(a, b, penPixel_);
    }
  }
}

void PixelSurface::Polyline(std::span<const PicturePoint> points) {
  if (points.empty()) return;
  MoveTo(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
}

void PixelSurface::Polygon(std::span<const PicturePoint> points) {
  Flush();
  if (points.size() < 3) return;
  if (!brush_.none) {
    int top = points.front().y, bottom = top;
    for (PicturePoint p : points) {
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
    top = std::max(top, buffer_.originY);
    bottom = std::min(bottom, buffer_.originY + buffer_.height);
    std::vector<double> crossings;
    for (int y = top; y < bottom; ++y) {
      // Vertices have whole coordinates, so a row centre never hits one: horizontal edges drop
      // out, the division below is never by zero, and the closed outline gives an even number of
      // crossings.
      const double centre = y + 0.5;
      crossings.clear();
      for (std::size_t i = 0; i < points.size(); ++i) {
        const PicturePoint a = points[i];
        const PicturePoint b = points[(i + 1) % points.size()];
        if ((a.y <= centre) == (b.y <= centre)) continue;
        crossings.push_back(a.x + (centre - a.y) * (b.x - a.x) / double(b.y - a.y));
      }
      std::sort(crossings.begin(), crossings.end());
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
        // Pixels whose centre x + 0.5 lies within the span.
        const int left = int(std::ceil(crossings[i] - 0.5));
        const int right = int(std::ceil(crossings[i + 1] - 0.5));
        Fill(left, y, right, y + 1, brushPixel_);
      }
    }
  }
  if (pen_.style == PenStyle::None) return;
  const PicturePoint saved = position_;
  // Starting at the last point closes the outline. Each edge omits its end point, which the next
  // edge draws as its start.
  MoveTo(points.back());
  for (PicturePoint p : points) LineTo(p);
  position_ = saved;
}

void PixelSurface::StretchPicture(const std::shared_ptr<const VectorPicture>& picture,
                                  const PictureRect& into) {
  if (!picture || !stamps_) return;
  const int width = into.right - into.left;
  const int height = into.bottom - into.top;
  if (width <= 0 || height <= 0) return;
  const int x0 = into.left - buffer_.originX;
  const int y0 = into.top - buffer_.originY;
  // The unclipped edges must match: after a box from 0 to 11, that means a picture stretched into
  // 1 to 10.
  if (pending_.valid && x0 == pending_.left && y0 == pending_.top && x0 + width == pending_.right &&
      y0 + height == pending_.bottom) {
    // Exactly over the box's inside: the stamp composed on its colour once, written once.
    pending_.valid = false;
    const std::vector<std::uint32_t>* cell = ComposedOver(*picture, width, height, pending_.pixel);
    if (!cell) return;
    const int left = std::max(0, -x0), right = std::min(width, buffer_.width - x0);
    const int top = std::max(0, -y0), bottom = std::min(height, buffer_.height - y0);
    for (int y = top; y < bottom; ++y) {
      const std::uint32_t* source = cell->data() + std::ptrdiff_t(y) * width;
      std::uint32_t* target = buffer_.pixels + std::ptrdiff_t(y0 + y) * buffer_.stride + x0;
      for (int x = left; x < right; ++x) target[x] = source[x];
    }
    return;
  }
  Flush();
  const PictureStamp* stamp = stamps_->StampOf(*picture, width, height);
  if (stamp && stamp->width == width && stamp->height == height) Blend(*stamp, x0, y0);
}

namespace {

// Premultiplied "over": target x (255 - alpha) / 255 plus the source, red and blue together in
// one word and green in another.
std::uint32_t Over(std::uint32_t source, std::uint32_t target) {
  const std::uint32_t alpha = source >> 24;
  if (alpha == 0) return target;
  if (alpha == 255) return source;
  const std::uint32_t keep = 255 - alpha;
  // Divides by 255 with rounding: 200 * 127 = 25400 gives 100. Each intermediate stays below
  // 65536, so blue cannot carry into red.
  std::uint32_t rb = (target & 0xFF00FFu) * keep + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  std::uint32_t g = (target & 0x00FF00u) * keep + 0x008000u;
  g = ((g + ((g >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
  // Premultiplied channels are at most alpha and the scaled target at most 255 - alpha, so the
  // sums cannot carry into the next channel.
  return 0xFF000000u | ((rb | g) + (source & 0x00FFFFFFu));
}

}  // namespace

void PixelSurface::Blend(const PictureStamp& stamp, int x0, int y0) {
  const int left = std::max(0, -x0), right = std::min(stamp.width, buffer_.width - x0);
  const int top = std::max(0, -y0), bottom = std::min(stamp.height, buffer_.height - y0);
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* source = stamp.pixels + std::ptrdiff_t(y) * stamp.width;
    std::uint32_t* target = buffer_.pixels + std::ptrdiff_t(y0 + y) * buffer_.stride + x0;
    for (int x = left; x < right; ++x) target[x] = Over(source[x], target[x]);
  }
}

// Looks in a small table indexed by hash, then in the map, and composes only if both miss. The key
// holds the picture's address, not its content, so a picture must stay alive and unchanged while
// the surface is in use.
const std::vector<std::uint32_t>* PixelSurface::ComposedOver(const VectorPicture& picture,
                                                             int width, int height,
                                                             std::uint32_t pixel) {
  const Composed key{&picture, width, height, pixel};
  RecentComposed& recent = recent_[ComposedHash()(key) & (recent_.size() - 1)];
  if (recent.cell && recent.key == key) return recent.cell;
  auto found = composed_.find(key);
  if (found == composed_.end()) {
    const PictureStamp* stamp = stamps_->StampOf(picture, width, height);
    if (!stamp || stamp->width != width || stamp->height != height) return nullptr;
    std::vector<std::uint32_t> cell(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < cell.size(); ++i) cell[i] = Over(stamp->pixels[i], pixel);
    found = composed_.emplace(key, std::move(cell)).first;
  }
  // Map elements keep their address when the map grows and none are erased here, so the stored
  // pointer stays good.
  recent = {key, &found->second};
  return recent.cell;
}

}  // namespace kanvista
