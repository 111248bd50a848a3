#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/reduction/kmeans_lanes.h"

namespace kanvista::kmeans_lanes {

// Each entry's nearest others, the entry itself first: where a k-means round searches for a
// point's new entry, next to the one it had.
class NeighbourhoodTable {
 public:
  // Lists the neighbourhoods of the entries at (red[c], green[c], blue[c]), the nearest in
  // order, of equal distances the lowest index first; short lists repeat their last entry.
  // Lists from the last call over as many entries serve as a start.
  void Build(const std::vector<float>& red, const std::vector<float>& green,
             const std::vector<float>& blue);

  const Neighbourhood& operator[](std::size_t entry) const { return neighbourhoods_[entry]; }
  const Neighbourhood* data() const { return neighbourhoods_.data(); }

 private:
  // Adds the entries whose distance lies within `bound` to others_.
  void ListWithin(float bound);
  // The nearest `listed` of others_ first, in order.
  void OrderNearest(std::size_t listed);

  std::vector<Neighbourhood> neighbourhoods_;
  std::vector<float> distances_;       // from the entry being listed to every entry
  std::vector<std::uint64_t> others_;  // a distance and an index in one word (DistanceAndIndex)
};

}  // namespace kanvista::kmeans_lanes
