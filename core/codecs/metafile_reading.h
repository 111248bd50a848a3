#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "core/codecs/metafile_reader.h"
#include "core/render/vector_picture.h"

namespace kanvista {

// Bounds-checked little-endian reads inside one record.
class RecordBytes {
 public:
  RecordBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t Size() const { return size_; }
  bool Has(std::size_t offset, std::size_t count) const {
    return offset <= size_ && count <= size_ - offset;
  }
  std::uint16_t U16(std::size_t offset) const {
    return Has(offset, 2) ? std::uint16_t(data_[offset] | (data_[offset + 1] << 8)) : 0;
  }
  std::int16_t I16(std::size_t offset) const { return std::int16_t(U16(offset)); }
  std::uint32_t U32(std::size_t offset) const {
    return Has(offset, 4) ? std::uint32_t(U16(offset)) | (std::uint32_t(U16(offset + 2)) << 16) : 0;
  }
  std::int32_t I32(std::size_t offset) const { return std::int32_t(U32(offset)); }
  std::uint8_t U8(std::size_t offset) const { return Has(offset, 1) ? data_[offset] : 0; }
  const std::uint8_t* At(std::size_t offset) const { return data_ + offset; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// A graphics object of the file's object table.
struct ReadObject {
  enum class Kind : std::uint8_t { Pen, Brush, Font, Other };
  Kind kind = Kind::Other;
  PicturePen pen;
  PictureBrush brush;
  PictureFont font;
  std::uint8_t charset = 0;
};

enum class MapMode { Text, Isotropic, Anisotropic };

// What SaveDC keeps.
struct DeviceState {
  MapMode mapMode = MapMode::Text;
  double windowOrgX = 0, windowOrgY = 0, windowExtX = 1, windowExtY = 1;
  double viewportOrgX = 0, viewportOrgY = 0, viewportExtX = 1, viewportExtY = 1;
  bool windowExtSet = false;
  bool viewportExtSet = false;
  PicturePen pen;
  PictureBrush brush;
  PictureFont font;
  std::uint8_t fontCharset = 0;
  ColorValue textColor = kBlack;
  ColorValue backgroundColor = kWhite;
  bool opaqueBackground = true;
  std::uint32_t textAlign = 0;
  double positionX = 0, positionY = 0;  // logical
};

// Turns the records of either format into picture operations: the mapping from logical units
// into the picture, the state of the device and the limits every file is held to.
class MetafileBuilder {
 public:
  // `device` is the picture's frame in device units: logical units map onto the device by the
  // window and viewport, then the frame's corner becomes the picture's (0, 0).
  MetafileBuilder(VectorPicture& picture, double frameLeft, double frameTop, PictureSize extent,
                  bool windowExtOnFrame);

  DeviceState& State() { return state_; }
  void SaveState();
  void RestoreState(int relative);

  PicturePoint Map(double x, double y);
  PictureRect MapBox(double left, double top, double right, double bottom);
  std::int32_t MapLength(double length);

  // Object table: slots given out as the format says (WMF takes the lowest free one, EMF names
  // its own); false when the slot is not there.
  bool Store(std::uint32_t index, const ReadObject& object);
  bool Select(std::uint32_t index);
  void Delete(std::uint32_t index);
  void SelectStock(const ReadObject& object);
  bool Has(std::uint32_t index) const { return objects_.count(index) != 0; }

  // Drawing in logical units.
  void Rectangle(double l, double t, double r, double b);
  void RoundRect(double l, double t, double r, double b, double w, double h);
  void Ellipse(double l, double t, double r, double b);
  // kind 0 arc, 1 chord, 2 pie
  void Arc(double l, double t, double r, double b, double xs, double ys, double xe, double ye,
           int kind);
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void Poly(const std::vector<double>& xy, bool closed);
  bool Text(double x, double y, const std::string& utf8);

  // More operations than any drawing needs: the file is taken as broken.
  bool TooMany() const;
  bool Failed() const { return error_ != MetafileReadError::None; }
  MetafileReadError Error() const { return error_; }
  void Fail(MetafileReadError error) {
    if (error_ == MetafileReadError::None) error_ = error;
  }

 private:
  void ScaleOf(double& sx, double& sy) const;
  bool Invisible(bool filled) const;
  void UsePen();
  void UseBrush(const PictureBrush& brush);
  void Emit(std::span<const PicturePoint> points, bool closed);

  VectorPicture* picture_;
  PictureRecorder recorder_;
  PictureSize extent_;
  double frameLeft_, frameTop_;
  bool windowExtOnFrame_;
  DeviceState state_;
  std::vector<DeviceState> saved_;
  std::map<std::uint32_t, ReadObject> objects_;
  bool penSet_ = false, brushSet_ = false, fontSet_ = false;
  PicturePen emittedPen_;
  PictureBrush emittedBrush_;
  PictureFont emittedFont_;
  std::vector<PicturePoint> points_;
  MetafileReadError error_ = MetafileReadError::None;
};

bool ReadWmfRecords(std::span<const std::uint8_t> bytes, VectorPicture& picture,
                    MetafileReadError& error);
bool ReadEmfRecords(std::span<const std::uint8_t> bytes, VectorPicture& picture,
                    MetafileReadError& error);

}  // namespace kanvista
