#include "app/picture_region.h"

#include <vector>

namespace kanvista {

QRegion PictureRegion(const QImage& picture) {
  if (picture.isNull()) return {};
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb key = image.pixel(0, 0);
  const int width = image.width();
  // Rows are scanned top to bottom and runs left to right, so the rectangles come y-x
  // sorted in bands of one row, as setRects wants them.
  std::vector<QRect> runs;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int start = -1;
    for (int x = 0; x < width; ++x) {
      const bool differs = row[x] != key;
      if (differs && start < 0) {
        start = x;
      } else if (!differs && start >= 0) {
        runs.emplace_back(start, y, x - start, 1);
        start = -1;
      }
    }
    if (start >= 0) runs.emplace_back(start, y, width - start, 1);
  }
  QRegion region;
  if (!runs.empty()) region.setRects(runs.data(), int(runs.size()));
  return region;
}

}  // namespace kanvista
