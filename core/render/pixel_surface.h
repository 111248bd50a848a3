#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/render/drawing_surface.h"

namespace kanvista {

// Pixels of 32 bits, 0xFFRRGGBB, row by row: a screen buffer or a band of an exported raster.
// Surface point (x, y) is pixel (x - originX, y - originY); what falls outside is clipped.
struct PixelBuffer {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels from one row to the next
  int originX = 0;
  int originY = 0;
};

// A picture drawn at one size, ready to be laid over pixels: premultiplied 0xAARRGGBB values,
// width x height of them, row by row.
struct PictureStamp {
  int width = 0;
  int height = 0;
  const std::uint32_t* pixels = nullptr;
};

// Gives the stamp of a picture at a size, made once and kept (a chart stretches the same few
// symbols into every cell). Nothing when it cannot be drawn.
class StampSource {
 public:
  virtual ~StampSource() = default;
  virtual const PictureStamp* StampOf(const VectorPicture& picture, int width, int height) = 0;
};

inline constexpr std::uint32_t PixelOf(ColorValue color) {
  return 0xFF000000u | (std::uint32_t(RedOf(color)) << 16) | (std::uint32_t(GreenOf(color)) << 8) |
         BlueOf(color);
}

// Draws the chart's shapes straight into pixels, in the metafile's rules: a rectangle covers
// right - left pixels across, its outline inside; a line leaves out its end point and is as
// many pixels thick as its pen, centred on it (an even width takes the extra pixel above or to
// the left); a polygon fills the pixels whose centres lie inside and is outlined along its
// edges. Stretched pictures are laid on as stamps from the stamp source. Text, ellipses and
// rounded boxes, which the chart's own drawing never uses, are not drawn.
//
// The inside of the last box drawn waits until the next shape, so that a stamp laid exactly
// over it is written once, composed on the box's colour: the pixels are complete after Flush()
// or when the surface is destroyed.
class PixelSurface final : public DrawingSurface {
 public:
  PixelSurface(const PixelBuffer& buffer, StampSource* stamps);
  ~PixelSurface() override { Flush(); }
  PixelSurface(const PixelSurface&) = delete;
  PixelSurface& operator=(const PixelSurface&) = delete;

  void Flush();

  void SetPen(const PicturePen& pen) override;
  void SetBrush(const PictureBrush& brush) override;
  void SetFont(const PictureFont&) override {}
  void Rectangle(const PictureRect& box) override;
  void RoundRect(const PictureRect&, PictureSize) override {}
  void Ellipse(const PictureRect&) override {}
  void MoveTo(PicturePoint to) override { position_ = to; }
  void LineTo(PicturePoint to) override;
  void Polyline(std::span<const PicturePoint> points) override;
  void Polygon(std::span<const PicturePoint> points) override;
  void Text(PicturePoint, std::string_view, std::uint8_t) override {}
  void StretchPicture(const std::shared_ptr<const VectorPicture>& picture,
                      const PictureRect& into) override;

 private:
  // Fills the pixels from (left, top) to (right, bottom), exclusive, in surface coordinates.
  void Fill(int left, int top, int right, int bottom, std::uint32_t pixel);
  void Plot(int x, int y, std::uint32_t pixel);
  // A box outlined in one pixel of the pen and filled with the brush.
  void FramedBox(int left, int top, int right, int bottom);
  void ThinLine(PicturePoint from, PicturePoint to, std::uint32_t pixel);

  // The inside of the last box, in buffer pixels (not clipped), still to be filled.
  struct FlatBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::uint32_t pixel = 0;
    bool valid = false;
  };
  struct Composed {
    const VectorPicture* picture;
    int width;
    int height;
    std::uint32_t pixel;
    friend bool operator==(const Composed&, const Composed&) = default;
  };
  struct ComposedHash {
    std::size_t operator()(const Composed& key) const {
      return std::hash<const void*>()(key.picture) ^ (std::size_t(key.width) << 7) ^
             (std::size_t(key.height) << 19) ^ (std::size_t(key.pixel) * 0x9E3779B97F4A7C15u);
    }
  };
  void Blend(const PictureStamp& stamp, int x0, int y0);
  // The picture's stamp laid over one colour, made once; nothing when it cannot be drawn.
  const std::vector<std::uint32_t>* ComposedOver(const VectorPicture& picture, int width,
                                                 int height, std::uint32_t pixel);

  PixelBuffer buffer_;
  StampSource* stamps_;
  FlatBox pending_;
  std::unordered_map<Composed, std::vector<std::uint32_t>, ComposedHash> composed_;
  // The most recent compositions by hash, ahead of the map.
  struct RecentComposed {
    Composed key{nullptr, 0, 0, 0};
    const std::vector<std::uint32_t>* cell = nullptr;
  };
  std::vector<RecentComposed> recent_ = std::vector<RecentComposed>(1024);  // a power of two
  PicturePen pen_;
  PictureBrush brush_;
  std::uint32_t penPixel_ = 0xFF000000u;
  std::uint32_t brushPixel_ = 0xFFFFFFFFu;
  PicturePoint position_;
};

}  // namespace kanvista
