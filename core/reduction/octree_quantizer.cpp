#include "core/reduction/octree_quantizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <queue>
#include <type_traits>

namespace kanvista {
namespace {

// Leaves of four units a side at the finest: the k-means that follows places the entries
// within them, and finer leaves would only multiply the nodes of a 256-colour palette.
constexpr int kMaxLevels = 6;

// Calls run(levels) with the levels (1..kMaxLevels) as a constant: with constant shifts the
// colours' paths take a third of the instructions.
template <typename Run>
void WithLevels(int levels, Run run) {
  switch (levels) {
    case 1:
      return run(std::integral_constant<int, 1>());
    case 2:
      return run(std::integral_constant<int, 2>());
    case 3:
      return run(std::integral_constant<int, 3>());
    case 4:
      return run(std::integral_constant<int, 4>());
    case 5:
      return run(std::integral_constant<int, 5>());
    default:
      return run(std::integral_constant<int, kMaxLevels>());
  }
}

// A pixel count and its channel sums.
struct Sums {
  double count = 0, red = 0, green = 0, blue = 0;
};

double SquaredSum(const Sums& sums) {
  return sums.red * sums.red + sums.green * sums.green + sums.blue * sums.blue;
}

std::uint8_t Mean(double sum, double count) {
  return std::uint8_t(std::lround(std::clamp(sum / count, 0.0, 255.0)));
}

// The tree's bottom level, the bins one unit of `levels` bits apart, has no nodes: a twig (a
// node one level above) keeps in each of its octants the bottom colour's place in the
// histogram, or the place of a run of sums when several histogram colours share the bottom.
// Nodes are numbered in the order a walk through the colours, top level first, meets them, and
// twigs add their bottoms' sums in the reverse of the order they were met (their first colour's
// place), and every node its children's in decreasing number: the order of one backward sweep
// over all the nodes of the same tree with a node at each bottom, so the sums and the merge
// costs come out bit for bit the same. The heap pops equal costs by node number, and the
// numbers of the nodes above the bottom keep the order they had among all nodes.
class Octree {
 public:
  explicit Octree(const ColorHistogram& histogram)
      : colors_(histogram.colors), levels_(std::min(histogram.bits, kMaxLevels)) {
    const std::size_t twigKeys = std::size_t(1) << (3 * (levels_ - 1));
    twigOf_.assign(twigKeys, 0);
    // At most one node a level for each colour, and no more than a full tree above the bottom.
    nodes_.reserve(std::min(colors_.size() * std::size_t(levels_) + 1, twigKeys * 8 / 7 + 1));
    nodes_.emplace_back();
    WithLevels(levels_, [this](auto levels) {
      for (std::size_t i = 0; i < colors_.size(); ++i) AddColor<levels>(std::int32_t(i));
    });
    sums_.resize(nodes_.size());
  }

  // Merges the cheapest mergeable node until at most maxColors leaves are left.
  void Reduce(int maxColors) {
    using Merge = std::pair<double, int>;  // cost, node
    // The pairs' own order, without the three-way comparison of doubles.
    const auto later = [](const Merge& a, const Merge& b) {
      return b.first < a.first || (b.first == a.first && b.second < a.second);
    };
    // The twigs are the first mergeable nodes, in their order; heaped at once rather than
    // pushed one by one: the pairs are distinct, so they leave in the same order.
    std::vector<Merge> mergeable;
    mergeable.reserve(twigs_.size());
    for (const std::uint16_t twig : twigs_) mergeable.emplace_back(SumTwig(twig), twig);
    // Children are made after their parents, so one backward sweep sums every subtree.
    for (std::size_t i = nodes_.size() - 1; i > 0; --i) {
      const Sums& node = sums_[i];
      Sums& parent = sums_[nodes_[i].parent];
      parent.count += node.count;
      parent.red += node.red;
      parent.green += node.green;
      parent.blue += node.blue;
    }
    std::priority_queue<Merge, std::vector<Merge>, decltype(later)> queue(later,
                                                                          std::move(mergeable));
    // A parent cheaper than the merge that freed it is cheaper than every queued node too, so
    // it is the next merge without passing through the queue (so are most parents of one child,
    // whose cost is 0).
    Merge held;
    bool holding = false;
    while (leaves_ > maxColors && (holding || !queue.empty())) {
      const Merge merge = holding ? held : queue.top();
      if (holding)
        holding = false;
      else
        queue.pop();
      const int index = merge.second;
      Node& node = nodes_[std::size_t(index)];
      node.leaf = true;
      leaves_ -= node.childCount - 1;
      if (index > 0 && --nodes_[node.parent].openChildren == 0) {
        const Merge parent(MergeCost(node.parent), node.parent);
        if (later(merge, parent)) {
          held = parent;
          holding = true;
        } else {
          queue.push(parent);
        }
      }
    }
  }

  std::vector<ColorValue> LeafColors() {
    std::vector<ColorValue> colors;
    colors.reserve(std::size_t(leaves_));
    Collect(0, 0, colors);
    return colors;
  }

  // After LeafColors: the leaf each colour went down to, as its place in those colours. A
  // twig's leaf is its own or its nearest leaf above, and parents come before their children;
  // below a twig that kept its bottoms they follow its place in the order of their octants.
  std::vector<std::uint16_t> LeavesOfColors() const {
    std::vector<std::int32_t> cover(nodes_.size(), -1);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      const Node& node = nodes_[i];
      if (i > 0) cover[i] = cover[node.parent];
      if (cover[i] < 0 && node.leaf) cover[i] = node.place;
    }
    std::vector<std::uint16_t> leaves(colors_.size());
    WithLevels(levels_, [&](auto levels) {
      for (std::size_t i = 0; i < colors_.size(); ++i) {
        const Path path = PathOf<levels>(colors_[i]);
        const std::size_t twig = std::size_t(twigOf_[path.twigKey] - 1);
        const std::int32_t covered = cover[twig];
        const Node& node = nodes_[twig];
        leaves[i] = std::uint16_t(
            covered >= 0
                ? covered
                : node.place + std::popcount(unsigned(node.octants) & ((1u << path.octant) - 1)));
      }
    });
    return leaves;
  }

 private:
  // At a twig a child is a bottom: a histogram colour's place when it is the bottom's only
  // colour, or -2 - its place among the shared bottoms.
  struct Node {
    std::array<std::int32_t, 8> children{-1, -1, -1, -1, -1, -1, -1, -1};
    std::uint32_t madeOrder = 0;  // a twig's bottom octants in the order they were met, 3 bits each
    std::uint16_t parent = 0;
    std::uint8_t childCount = 0;
    // Children that are not leaves yet; a node can be merged once this reaches 0.
    std::uint8_t openChildren = 0;
    std::uint8_t octants = 0;  // a mask of the children
    bool leaf = false;
    // A leaf's place among the palette's colours; at a twig that kept its bottoms, the first's.
    std::uint16_t place = 0;
  };
  struct SharedBottom {
    std::int32_t firstColor;
    Sums sums;
  };
  struct Path {
    std::size_t twigKey;
    int octant;  // at the bottom level
  };

  // The channels' bits above the bottom level as the twig's key, and the bottom's octant.
  template <int kLevels>
  static Path PathOf(const HistogramColor& color) {
    const int red = int(color.red), green = int(color.green), blue = int(color.blue);
    constexpr int twigBits = kLevels - 1, bottom = 8 - kLevels;
    constexpr int mask = (1 << twigBits) - 1;
    const auto high = [&](int channel) { return std::size_t((channel >> (bottom + 1)) & mask); };
    return {(high(red) << (2 * twigBits)) | (high(green) << twigBits) | high(blue),
            (((red >> bottom) & 1) << 2) | (((green >> bottom) & 1) << 1) | ((blue >> bottom) & 1)};
  }

  static Sums SumsOf(const HistogramColor& color) {
    const double n = color.count;
    return {n, double(color.red) * n, double(color.green) * n, double(color.blue) * n};
  }
  Sums BottomSums(std::int32_t child) const {
    return child >= 0 ? SumsOf(colors_[std::size_t(child)]) : shared_[std::size_t(-2 - child)].sums;
  }

  template <int kLevels>
  void AddColor(std::int32_t index) {
    const HistogramColor& color = colors_[std::size_t(index)];
    const Path path = PathOf<kLevels>(color);
    std::uint16_t& twigPlace = twigOf_[path.twigKey];
    if (twigPlace == 0) twigPlace = std::uint16_t(MakeTwig(color) + 1);
    Node& twig = nodes_[twigPlace - 1u];
    std::int32_t& child = twig.children[std::size_t(path.octant)];
    if (child == -1) {
      child = index;
      twig.madeOrder |= std::uint32_t(path.octant) << (3 * twig.childCount);
      ++twig.childCount;
      twig.octants = std::uint8_t(twig.octants | (1u << path.octant));
      ++leaves_;
      return;
    }
    // The bottom's sums in the histogram's order, from its first colour's.
    if (child >= 0) {
      shared_.push_back({child, SumsOf(colors_[std::size_t(child)])});
      child = -2 - std::int32_t(shared_.size() - 1);
    }
    Sums& sums = shared_[std::size_t(-2 - child)].sums;
    const double n = color.count;
    sums.count += n;
    sums.red += double(color.red) * n;
    sums.green += double(color.green) * n;
    sums.blue += double(color.blue) * n;
  }

  // Makes the nodes of the colour's path down to its twig, which is new, and returns the twig.
  std::uint16_t MakeTwig(const HistogramColor& color) {
    const int red = int(color.red), green = int(color.green), blue = int(color.blue);
    std::uint16_t index = 0;
    for (int level = 0; level + 1 < levels_; ++level) {
      const int bit = 7 - level;
      const int octant =
          (((red >> bit) & 1) << 2) | (((green >> bit) & 1) << 1) | ((blue >> bit) & 1);
      std::int32_t child = nodes_[index].children[std::size_t(octant)];
      if (child < 0) {
        child = std::int32_t(nodes_.size());
        Node& parent = nodes_[index];
        parent.children[std::size_t(octant)] = child;
        parent.octants = std::uint8_t(parent.octants | (1u << octant));
        ++parent.childCount;
        ++parent.openChildren;  // until the new child becomes a leaf
        Node fresh;
        fresh.parent = index;
        nodes_.push_back(fresh);
      }
      index = std::uint16_t(child);
    }
    twigs_.push_back(index);
    return index;
  }

  // A twig's sums from its bottoms, the last met first, and then its merge cost.
  double SumTwig(std::uint16_t index) {
    const Node& twig = nodes_[index];
    double terms[8];  // each bottom's squared sum over its count, by octant
    Sums& sums = sums_[index];
    for (int k = twig.childCount - 1; k >= 0; --k) {
      const std::size_t octant = (twig.madeOrder >> (3 * k)) & 7;
      const Sums bottom = BottomSums(twig.children[octant]);
      terms[octant] = SquaredSum(bottom) / bottom.count;
      sums.count += bottom.count;
      sums.red += bottom.red;
      sums.green += bottom.green;
      sums.blue += bottom.blue;
    }
    double cost = -SquaredSum(sums) / sums.count;
    for (std::size_t octant = 0; octant < 8; ++octant)
      if (twig.children[octant] != -1) cost += terms[octant];
    return cost;
  }

  // The growth of the summed squared error when the node's children become one colour.
  double MergeCost(int index) const {
    const Sums& node = sums_[std::size_t(index)];
    double cost = -SquaredSum(node) / node.count;
    for (const std::int32_t child : nodes_[std::size_t(index)].children)
      if (child >= 0)
        cost += SquaredSum(sums_[std::size_t(child)]) / sums_[std::size_t(child)].count;
    return cost;
  }

  void Collect(std::uint16_t index, int level, std::vector<ColorValue>& colors) {
    Node& node = nodes_[index];
    const auto add = [&colors](const Sums& sums) {
      colors.push_back(MakeColor(Mean(sums.red, sums.count), Mean(sums.green, sums.count),
                                 Mean(sums.blue, sums.count)));
    };
    if (node.leaf) {
      node.place = std::uint16_t(colors.size());
      add(sums_[index]);
      return;
    }
    if (level + 1 == levels_) {
      node.place = std::uint16_t(colors.size());
      for (const std::int32_t child : node.children)
        if (child != -1) add(BottomSums(child));
      return;
    }
    for (const std::int32_t child : node.children)
      if (child >= 0) Collect(std::uint16_t(child), level + 1, colors);
  }

  const std::vector<HistogramColor>& colors_;
  int levels_;
  std::vector<Node> nodes_;
  std::vector<Sums> sums_;             // each node's, apart from the links the walks follow
  std::vector<std::uint16_t> twigOf_;  // each twig's node + 1 by its key, 0 before it is made
  std::vector<std::uint16_t> twigs_;   // in the order they were made
  std::vector<SharedBottom> shared_;
  int leaves_ = 0;
};

// Without levels every colour is the root's: one leaf, the mean of all the pixels.
std::vector<ColorValue> RootPalette(const ColorHistogram& histogram,
                                    std::vector<std::uint16_t>* leafOf) {
  Sums sums;
  for (const HistogramColor& color : histogram.colors) {
    const double n = color.count;
    sums.count += n;
    sums.red += double(color.red) * n;
    sums.green += double(color.green) * n;
    sums.blue += double(color.blue) * n;
  }
  if (leafOf) leafOf->assign(histogram.colors.size(), 0);
  return {MakeColor(Mean(sums.red, sums.count), Mean(sums.green, sums.count),
                    Mean(sums.blue, sums.count))};
}

}  // namespace

std::vector<ColorValue> OctreePalette(const ColorHistogram& histogram, int maxColors,
                                      std::vector<std::uint16_t>* leafOf) {
  if (leafOf) leafOf->clear();
  if (histogram.colors.empty() || maxColors < 1) return {};
  if (histogram.bits < 1) return RootPalette(histogram, leafOf);
  Octree tree(histogram);
  tree.Reduce(maxColors);
  std::vector<ColorValue> colors = tree.LeafColors();
  if (leafOf) *leafOf = tree.LeavesOfColors();
  return colors;
}

}  // namespace kanvista
