#pragma once

#include <QImage>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "core/render/pixel_surface.h"
#include "core/render/vector_picture.h"

namespace kanvista {

// The symbol pictures drawn once per size into premultiplied images, so that a chart lays a
// ready stamp into every cell instead of playing the picture's text again. Kept until the
// cache holds too many sizes; a picture is known by its address, which the symbol set keeps
// for the run.
class SymbolStamps final : public StampSource {
 public:
  const PictureStamp* StampOf(const VectorPicture& picture, int width, int height) override;
  void Clear();
  std::size_t Count() const { return stamps_.size(); }

 private:
  struct Key {
    const VectorPicture* picture;
    int width;
    int height;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      return std::hash<const void*>()(key.picture) ^ (std::size_t(key.width) << 1) ^
             (std::size_t(key.height) << 17);
    }
  };
  struct Entry {
    QImage image;
    PictureStamp stamp;
  };

  std::unordered_map<Key, Entry, KeyHash> stamps_;
  // The most recent stamps by hash, ahead of the map.
  struct Recent {
    Key key{nullptr, 0, 0};
    const PictureStamp* stamp = nullptr;
  };
  std::vector<Recent> recent_ = std::vector<Recent>(1024);  // a power of two
};

}  // namespace kanvista
