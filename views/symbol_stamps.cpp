/*
 * Looks a stamp up in the small recent_ array, then in the map, and draws it only when both miss.
 * recent_ points into the map's entries, which stay in place when the map grows. A returned stamp
 * therefore lasts until Clear, which StampOf itself calls when the map is full.
 */
#include "views/symbol_stamps.h"

#include <QPainter>
#include <algorithm>

#include "gui/qpainter_surface.h"

namespace kanvista {
namespace {

// Two variants of 256 symbols at a handful of sizes.
constexpr std::size_t kMaxStamps = 4096;

}  // namespace

const PictureStamp* SymbolStamps::StampOf(const VectorPicture& picture, int width, int height) {
  const Key key{&picture, width, height};
  Recent& recent = recent_[KeyHash()(key) & (recent_.size() - 1)];
  if (recent.stamp && recent.key == key) return recent.stamp;
  auto found = stamps_.find(key);
  if (found == stamps_.end()) {
    if (stamps_.size() >= kMaxStamps) Clear();
    Entry entry;
    entry.image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    // A zero or negative size ends here, with nothing cached.
    if (entry.image.isNull()) return nullptr;
    entry.image.fill(Qt::transparent);
    {
      QPainter painter(&entry.image);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::TextAntialiasing);
      DrawPicture(painter, picture, QRectF(0, 0, width, height));
    }
    found = stamps_.emplace(key, std::move(entry)).first;
    Entry& stored = found->second;
    stored.stamp = {width, height,
                    reinterpret_cast<const std::uint32_t*>(stored.image.constBits())};
  }
  recent = {key, &found->second.stamp};
  return recent.stamp;
}

void SymbolStamps::Clear() {
  stamps_.clear();
  // These point into the entries just destroyed, so they must go too.
  std::fill(recent_.begin(), recent_.end(), Recent{});
}

}  // namespace kanvista
