/*
 * Turns drawing calls into metafile records. A shape call brings the file's selected pen, brush
 * and background mode in line with what the caller last set, and text does the same with font,
 * colour and alignment, so the setters themselves write nothing. Only after that does the draw
 * hook of the derived class run, because a record is drawn with whatever is selected at that
 * point. The cached selection mirrors the file, not the caller. A refused record sets one failure
 * flag, which stays set while later calls go on.
 */
#include "core/codecs/metafile_surface.h"

#include <algorithm>

#include "core/render/picture_flattening.h"

namespace kanvista {
namespace {

// Packs colour, style and width into separate bit fields: colour 0x0000FF, style 1 and width 2
// give 0x00000002010000FF. Distinct pens get distinct keys as long as a colour stays within 24
// bits.
std::uint64_t PenKey(const PicturePen& pen) {
  return std::uint64_t(pen.color) | (std::uint64_t(std::uint8_t(pen.style)) << 24) |
         (std::uint64_t(std::uint32_t(pen.width)) << 32);
}

// Empty brushes share one key whatever their colour, so they cost a single object.
std::uint32_t BrushKey(const PictureBrush& brush) {
  return brush.none ? 0xFF000000u : std::uint32_t(brush.color);
}

constexpr std::uint8_t kAlignFlags = kTextCenter | kTextRight | kTextBaseline | kTextBottom;

}  // namespace

// Numbers objects by order of creation, so the create record must follow at once. With a first
// index of 1, the third object gets 3.
bool MetafileSurface::TakeIndex(std::uint32_t& index) {
  if (objectCount_ >= maxObjects_) return false;
  index = firstObjectIndex_ + std::uint32_t(objectCount_++);
  return true;
}

void MetafileSurface::UsePen() {
  std::uint32_t index;
  const std::uint64_t key = PenKey(pen_);
  auto found = pens_.find(key);
  if (found != pens_.end()) {
    index = found->second;
  } else {
    // The index is taken first, so a full object table never reaches the create hook.
    if (!TakeIndex(index) || !CreatePen(pen_)) {
      failed_ = true;
      return;
    }
    pens_.emplace(key, index);
  }
  // The initial ~0 matches no object, which forces a selection on first use.
  if (index != selectedPen_) {
    Check(SelectObject(index));
    selectedPen_ = index;
  }
}

void MetafileSurface::UseBrush() {
  std::uint32_t index;
  const std::uint32_t key = BrushKey(brush_);
  auto found = brushes_.find(key);
  if (found != brushes_.end()) {
    index = found->second;
  } else {
    if (!TakeIndex(index) || !CreateBrush(brush_)) {
      failed_ = true;
      return;
    }
    brushes_.emplace(key, index);
  }
  if (index != selectedBrush_) {
    Check(SelectObject(index));
    selectedBrush_ = index;
  }
}

void MetafileSurface::UseFont() {
  // The colour is the text colour, not part of the font object.
  PictureFont shape = font_;
  // Texts that differ only in colour then share one font object.
  shape.color = 0;
  std::uint32_t index;
  auto found = std::find_if(fonts_.begin(), fonts_.end(),
                            [&](const auto& entry) { return entry.first == shape; });
  if (found != fonts_.end()) {
    index = found->second;
  } else {
    if (!TakeIndex(index) || !CreateFont(shape)) {
      failed_ = true;
      return;
    }
    fonts_.emplace_back(shape, index);
  }
  if (index != selectedFont_) {
    Check(SelectObject(index));
    selectedFont_ = index;
  }
}

void MetafileSurface::UseTextState(std::uint8_t textFlags) {
  // The flag is needed because the initial 0 is itself a colour and would pass for one already
  // written.
  if (!textColorSet_ || textColor_ != font_.color) {
    Check(SetTextColor(font_.color));
    textColor_ = font_.color;
    textColorSet_ = true;
  }
  UseBackgroundMode((textFlags & kTextOpaque) != 0);
  const int align = textFlags & kAlignFlags;
  // The initial -1 makes even an alignment of 0 get written once.
  if (align != textAlign_) {
    Check(SetTextAlign(std::uint8_t(align)));
    textAlign_ = align;
  }
}

void MetafileSurface::UseBackgroundMode(bool opaque) {
  // The background takes the brush's colour, which matters only in opaque mode; a new brush colour
  // in transparent mode writes nothing.
  const bool colorChanged = opaque && (!backgroundColorSet_ || backgroundColor_ != brush_.color);
  if (backgroundMode_ != int(opaque) || colorChanged) {
    Check(SetBackground(opaque, brush_.color));
    backgroundMode_ = int(opaque);
    if (opaque) {
      backgroundColor_ = brush_.color;
      backgroundColorSet_ = true;
    }
  }
}

void MetafileSurface::UseFillState() {
  if (!opaqueForFills_) return;
  if (pen_.style == PenStyle::Dot) {
    UseBackgroundMode(false);
  } else if (backgroundMode_ != 1) {
    // Any background colour serves: a solid fill and a solid outline never show it.
    Check(SetBackground(true, backgroundColorSet_ ? backgroundColor_ : brush_.color));
    backgroundMode_ = 1;
    if (!backgroundColorSet_) {
      backgroundColor_ = brush_.color;
      backgroundColorSet_ = true;
    }
  }
}

void MetafileSurface::Rectangle(const PictureRect& box) {
  UsePen();
  UseBrush();
  UseFillState();
  Check(DrawRectangle(box));
}

void MetafileSurface::RoundRect(const PictureRect& box, PictureSize corner) {
  UsePen();
  UseBrush();
  UseFillState();
  Check(DrawRoundRect(box, corner));
}

void MetafileSurface::Ellipse(const PictureRect& box) {
  UsePen();
  UseBrush();
  UseFillState();
  Check(DrawEllipse(box));
}

void MetafileSurface::MoveTo(PicturePoint to) { Check(DrawMoveTo(to)); }

void MetafileSurface::LineTo(PicturePoint to) {
  UsePen();
  // The gaps of a dotted line would otherwise be filled with the background colour.
  if (pen_.style == PenStyle::Dot) UseBackgroundMode(false);
  Check(DrawLineTo(to));
}

void MetafileSurface::Polyline(std::span<const PicturePoint> points) {
  if (points.size() < 2) return;
  UsePen();
  if (pen_.style == PenStyle::Dot) UseBackgroundMode(false);
  Check(DrawPolyline(points));
}

void MetafileSurface::Polygon(std::span<const PicturePoint> points) {
  if (points.size() < 2) return;
  UsePen();
  UseBrush();
  UseFillState();
  Check(DrawPolygon(points));
}

void MetafileSurface::Text(PicturePoint at, std::string_view utf8, std::uint8_t textFlags) {
  if (utf8.empty()) return;
  // Must come before DrawText, whose implementations may ask for SelectedFont().
  UseFont();
  UseTextState(textFlags);
  Check(DrawText(at, utf8));
}

void MetafileSurface::StretchPicture(const std::shared_ptr<const VectorPicture>& picture,
                                     const PictureRect& into) {
  if (!picture || picture->Extent().width == 0 || picture->Extent().height == 0) return;
  // Playing the nested picture sets this surface's own tools, so the caller's are put aside and
  // restored. The cached selections are not restored, since they describe what the file really has
  // selected.
  const PicturePen pen = pen_;
  const PictureBrush brush = brush_;
  const PictureFont font = font_;
  pen_ = {};
  brush_ = {};
  font_ = {};
  PlayFlattened(*picture, *this, PictureTransform::Stretch(picture->Extent(), into));
  pen_ = pen;
  brush_ = brush;
  font_ = font;
}

}  // namespace kanvista
