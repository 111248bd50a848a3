#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/render/drawing_surface.h"

namespace kanvista {

// What the WMF and EMF writers share: a drawing surface that receives a flattened picture and
// turns it into records. Pens, brushes and fonts are created once, the first time something
// is drawn with them, and selected again by their object index afterwards; a selection, a text
// colour or a background mode is written only when a drawing needs it changed.
class MetafileSurface : public DrawingSurface {
 public:
  void SetPen(const PicturePen& pen) override { pen_ = pen; }
  void SetBrush(const PictureBrush& brush) override { brush_ = brush; }
  void SetFont(const PictureFont& font) override { font_ = font; }
  void Rectangle(const PictureRect& box) override;
  void RoundRect(const PictureRect& box, PictureSize corner) override;
  void Ellipse(const PictureRect& box) override;
  void MoveTo(PicturePoint to) override;
  void LineTo(PicturePoint to) override;
  void Polyline(std::span<const PicturePoint> points) override;
  void Polygon(std::span<const PicturePoint> points) override;
  void Text(PicturePoint at, std::string_view utf8, std::uint8_t textFlags) override;
  // Flattened pictures hold no stretches; one that does is drawn in place.
  void StretchPicture(const std::shared_ptr<const VectorPicture>& picture,
                      const PictureRect& into) override;

  std::size_t ObjectCount() const { return objectCount_; }
  bool Failed() const { return failed_; }

 protected:
  // Each returns false when the record cannot be written (the format's limits).
  virtual bool CreatePen(const PicturePen& pen) = 0;
  virtual bool CreateBrush(const PictureBrush& brush) = 0;
  virtual bool CreateFont(const PictureFont& font) = 0;
  virtual bool SelectObject(std::uint32_t index) = 0;
  virtual bool SetTextColor(ColorValue color) = 0;
  virtual bool SetBackground(bool opaque, ColorValue color) = 0;
  virtual bool SetTextAlign(std::uint8_t textFlags) = 0;
  virtual bool DrawRectangle(const PictureRect& box) = 0;
  virtual bool DrawRoundRect(const PictureRect& box, PictureSize corner) = 0;
  virtual bool DrawEllipse(const PictureRect& box) = 0;
  virtual bool DrawMoveTo(PicturePoint to) = 0;
  virtual bool DrawLineTo(PicturePoint to) = 0;
  virtual bool DrawPolyline(std::span<const PicturePoint> points) = 0;
  virtual bool DrawPolygon(std::span<const PicturePoint> points) = 0;
  virtual bool DrawText(PicturePoint at, std::string_view utf8) = 0;

  // The font of the text being drawn, with its colour.
  const PictureFont& CurrentFont() const { return font_; }
  // The object index of the font selected for that text.
  std::uint32_t SelectedFont() const { return selectedFont_; }

  // The index the next created object gets; WMF counts from 0, EMF from 1.
  std::uint32_t firstObjectIndex_ = 0;
  // Filled shapes are drawn in the opaque background mode (a dotted outline excepted): the
  // mode changes nothing about a solid fill, but libwmf draws fills half transparent in the
  // other mode.
  bool opaqueForFills_ = false;
  std::size_t maxObjects_ = 0xFFFF;

 private:
  void Check(bool written) {
    if (!written) failed_ = true;
  }
  void UsePen();
  void UseBrush();
  void UseFont();
  void UseTextState(std::uint8_t textFlags);
  void UseFillState();
  void UseBackgroundMode(bool opaque);
  bool TakeIndex(std::uint32_t& index);

  PicturePen pen_;
  PictureBrush brush_;
  PictureFont font_;

  std::unordered_map<std::uint64_t, std::uint32_t> pens_;
  std::unordered_map<std::uint32_t, std::uint32_t> brushes_;
  std::vector<std::pair<PictureFont, std::uint32_t>> fonts_;
  std::size_t objectCount_ = 0;

  // What the file has selected; ~0 for nothing yet.
  std::uint32_t selectedPen_ = ~0u;
  std::uint32_t selectedBrush_ = ~0u;
  std::uint32_t selectedFont_ = ~0u;
  bool textColorSet_ = false;
  ColorValue textColor_ = 0;
  int backgroundMode_ = -1;  // 0 transparent, 1 opaque
  ColorValue backgroundColor_ = 0;
  bool backgroundColorSet_ = false;
  int textAlign_ = -1;
  bool failed_ = false;
};

}  // namespace kanvista
